#!/usr/bin/env bash
# Runs every benchmark program of the build directory given, and the whole-process comparisons.
set -euo pipefail
dir=${1:-build}
for b in "$dir"/bin/bench_*; do
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
done
"$(dirname "$0")/rsa_compare.sh" "$dir"
