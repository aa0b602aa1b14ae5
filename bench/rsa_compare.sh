#!/usr/bin/env bash
# Whole-process key generation: `vexilock-cli rsa keygen` beside `openssl genrsa` at the same sizes,
# each the median wall time of RUNS runs, and their ratio. Usage: bench/rsa_compare.sh [BUILD_DIR [RUNS]]
set -euo pipefail
dir=${1:-build}
runs=${2:-11}
cli="$dir/bin/vexilock-cli"
if ! command -v openssl >/dev/null; then
    echo "rsa_compare: openssl not found; ./build.sh deps installs it" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall time of the command, in milliseconds.
median_ms() {
    local times=() start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "rsa_compare: failed: $*" >&2; return 1; }
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

echo "== rsa_compare: key pair generation, median of $runs runs (ms)"
printf '%-6s %14s %14s %8s\n' bits vexilock-cli "openssl genrsa" ratio
for bits in 512 1024 2048; do
    ours=$(median_ms "$cli" rsa keygen --bits "$bits" --public "$work/pub" --private "$work/key")
    theirs=$(median_ms openssl genrsa -out "$work/openssl.pem" "$bits")
    printf '%-6s %14s %14s %8s\n' "$bits" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
done
