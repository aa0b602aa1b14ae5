#!/usr/bin/env bash
# Runs every benchmark program of the build directory given, and the whole-process comparisons.
set -euo pipefail
dir=${1:-build}
for b in "$dir"/bin/bench_*; do
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
done
# OpenSSL picks SHA extensions, AVX2, AVX or SSSE3 code by the CPU; the capability mask 0:0 leaves
# it its plain x86-64 code, the speed to hold our portable C++ against.
echo "== bench_hash, OpenSSL without CPU extensions (OPENSSL_ia32cap=0:0), its rows only"
OPENSSL_ia32cap=0:0 "$dir/bin/bench_hash" --benchmark_min_time=0.2 --benchmark_filter='^openssl/'
echo "== bench_hash, our portable code (VEXILOCK_CPU=portable), our rows only"
VEXILOCK_CPU=portable "$dir/bin/bench_hash" --benchmark_min_time=0.2 --benchmark_filter='^ours/'
echo "== bench_ciphers, OpenSSL without AES-NI and other CPU extensions (OPENSSL_ia32cap=0:0), its rows only"
OPENSSL_ia32cap=0:0 "$dir/bin/bench_ciphers" --benchmark_min_time=0.2 --benchmark_filter='^openssl/'
"$(dirname "$0")/rsa_compare.sh" "$dir"
"$(dirname "$0")/hash_files.sh" "$dir"
"$(dirname "$0")/cipher_files.sh" "$dir"
"$(dirname "$0")/xor_files.sh" "$dir"
"$(dirname "$0")/file_memory.sh" "$dir"
"$(dirname "$0")/dict_search.sh" "$dir"
