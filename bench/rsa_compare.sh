#!/usr/bin/env bash
# Whole-process key generation: `vexilock-cli rsa keygen` beside `openssl genrsa` at the same sizes,
# the median and the 90th percentile (nearest rank) of the wall times of RUNS runs, each a search
# from fresh seeds, and their ratios. Usage: bench/rsa_compare.sh [BUILD_DIR [RUNS]]
set -euo pipefail
dir=${1:-build}
runs=${2:-21}
cli="$dir/bin/vexilock-cli"
if ! command -v openssl >/dev/null; then
    echo "rsa_compare: openssl not found; ./build.sh deps installs it" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "MEDIAN P90" of the command's wall times, in milliseconds.
times_ms() {
    local times=() start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "rsa_compare: failed: $*" >&2; return 1; }
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 }
        END { p90 = int((NR * 9 + 9) / 10); printf "%.1f %.1f\n", t[int((NR + 1) / 2)] / 1000, t[p90] / 1000 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

echo "== rsa_compare: key pair generation, $runs runs each, wall time (ms)"
printf '%-6s %12s %12s %12s %12s %8s %8s\n' bits "ours median" "ours p90" "openssl med" "openssl p90" "ratio" "p90 ratio"
for bits in 512 1024 2048; do
    read -r ours ours90 < <(times_ms "$cli" rsa keygen --bits "$bits" --public "$work/pub" --private "$work/key")
    read -r theirs theirs90 < <(times_ms openssl genrsa -out "$work/openssl.pem" "$bits")
    printf '%-6s %12s %12s %12s %12s %8s %8s\n' "$bits" "$ours" "$ours90" "$theirs" "$theirs90" \
        "$(ratio "$ours" "$theirs")" "$(ratio "$ours90" "$theirs90")"
done
