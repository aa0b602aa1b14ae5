#!/usr/bin/env bash
# Whole-process wall times of `vexilock-cli hash` over a 1 GiB file beside coreutils, rhash and
# openssl dgst, in the same run and with the file in the page cache. Each time is the best of RUNS
# (default 3); "best" is our time over the fastest other tool's. The types no other tool has are timed
# alone, in MB/s (MD2, at about 10 MB/s, only in bench_hash). TIMING=cpu compares processor time
# instead of wall time (see timing.sh). Usage: bench/hash_files.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
runs=${RUNS:-3}
source "$(dirname "$0")/timing.sh"
file=$(bench_file "$dir")

# label for --algo | coreutils tool | rhash option | openssl dgst options. rhash prints Tiger byte by
# byte and CRC32b as the catalogue value, but computes what ours does; its --gost94 is the test
# parameter set, as ours.
rows=(
    "MD4||--md4|-provider legacy -provider default -md4"
    "MD5|md5sum|--md5|-md5"
    "SHA1|sha1sum|--sha1|-sha1"
    "SHA256|sha256sum|--sha256|-sha256"
    "SHA384|sha384sum|--sha384|-sha384"
    "SHA512|sha512sum|--sha512|-sha512"
    "RIPE-MD160||--ripemd160|-ripemd160"
    "CRC32b||--crc32|"
    "TIGER192||--tiger|"
    "GOST||--gost94|"
)
alone=(CRC32 Adler32 RIPE-MD128 HAVAL128 HAVAL256 TIGER128)

echo "== hash_files: 1 GiB, best of $runs, ${TIMING:-wall} seconds (ratio = vexilock-cli / other)"
printf "%-10s %8s %10s %6s %8s %6s %8s %6s %6s\n" algorithm ours coreutils ratio rhash ratio openssl ratio best
for row in "${rows[@]}"; do
    IFS='|' read -r algo core rh ossl <<< "$row"
    read -r -a osslArgs <<< "$ossl"
    ours=$(best "$cli" hash --algo "$algo" "$file")
    c=$([ -n "$core" ] && best "$core" "$file" || echo "-")
    r=$(best rhash "$rh" "$file")
    o=$([ -n "$ossl" ] && best openssl dgst "${osslArgs[@]}" "$file" || echo "-")
    fastest=$(fastest "$c" "$r" "$o")
    printf "%-10s %8s %10s %6s %8s %6s %8s %6s %6s\n" "$algo" "$ours" "$c" "$(ratio "$ours" "$c")" \
        "$r" "$(ratio "$ours" "$r")" "$o" "$(ratio "$ours" "$o")" "$(ratio "$ours" "$fastest")"
done

echo "== hash_files: the types no other tool has, 1 GiB, best of $runs, ${TIMING:-wall} seconds"
printf "%-10s %8s %8s\n" algorithm seconds MB/s
for algo in "${alone[@]}"; do
    ours=$(best "$cli" hash --algo "$algo" "$file")
    printf "%-10s %8s %8s\n" "$algo" "$ours" "$(awk -v s="$ours" 'BEGIN { printf "%.0f", 1024 / s }')"
done
