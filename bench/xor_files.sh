#!/usr/bin/env bash
# Whole-process wall time of `vexilock-cli xor` over a 1 GiB file beside `cp` of the same file, in
# the same run, the input in the page cache: the XOR copy reads and writes every byte, so a plain
# copy is its floor. Each time is the best of RUNS (default 3). The output is checked against an
# independent XOR (Python), so a fast wrong answer cannot pass. "peak" is our highest resident memory
# in MiB (with /usr/bin/time). Usage: bench/xor_files.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
runs=${RUNS:-3}
source "$(dirname "$0")/timing.sh"
file=$(bench_file "$dir") # the same file as hash_files.sh
data=$(dirname "$file")

echo "== xor_files: 1 GiB, best of $runs, seconds (ratio = vexilock-cli / cp)"
read -r ours peak < <(best_peak "$cli" xor --key 90 "$file" "$data/ours.xor")
theirs=$(best cp "$file" "$data/cp.copy")
printf "%-10s %8s %8s %6s %7s\n" key ours cp ratio peak
printf "%-10s %8s %8s %6s %7s\n" 90 "$ours" "$theirs" "$(ratio "$ours" "$theirs")" "$peak"
rm -f "$data/cp.copy"
python3 - "$file" "$data/ours.xor" << 'PY' || echo "xor: output differs from an independent XOR with 90!" >&2
import sys
table = bytes(b ^ 90 for b in range(256))
with open(sys.argv[1], "rb") as source, open(sys.argv[2], "rb") as ours:
    while block := source.read(1 << 22):
        if block.translate(table) != ours.read(len(block)):
            sys.exit(1)
    sys.exit(1 if ours.read(1) else 0)
PY
rm -f "$data/ours.xor"
