#!/usr/bin/env bash
# Whole-process wall times of `vexilock-cli hash` over a 1 GiB file beside coreutils, rhash and
# openssl dgst, in the same run and with the file in the page cache. Each time is the best of RUNS
# (default 3). Usage: bench/hash_files.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
runs=${RUNS:-3}
source "$(dirname "$0")/timing.sh"
file=$(bench_file "$dir")

# label for --algo | coreutils tool | rhash option | openssl digest
rows=(
    "MD5|md5sum|--md5|-md5"
    "SHA1|sha1sum|--sha1|-sha1"
    "SHA256|sha256sum|--sha256|-sha256"
    "SHA512|sha512sum|--sha512|-sha512"
    "CRC32b||--crc32|"
    "TIGER192||--tiger|"
    "GOST||--gost94|"
)

echo "== hash_files: 1 GiB, best of $runs, seconds (ratio = vexilock-cli / other)"
printf "%-9s %8s %10s %6s %8s %6s %8s %6s\n" algorithm ours coreutils ratio rhash ratio openssl ratio
for row in "${rows[@]}"; do
    IFS='|' read -r algo core rh ossl <<< "$row"
    ours=$(best "$cli" hash --algo "$algo" "$file")
    c=$([ -n "$core" ] && best "$core" "$file" || echo "-")
    r=$(best rhash "$rh" "$file")
    o=$([ -n "$ossl" ] && best openssl dgst "$ossl" "$file" || echo "-")
    printf "%-9s %8s %10s %6s %8s %6s %8s %6s\n" "$algo" "$ours" "$c" "$(ratio "$ours" "$c")" \
        "$r" "$(ratio "$ours" "$r")" "$o" "$(ratio "$ours" "$o")"
done
