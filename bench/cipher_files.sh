#!/usr/bin/env bash
# Whole-process wall times of `vexilock-cli blowfish|rijndael encrypt|decrypt` over a 1 GiB file
# beside `openssl enc` with the same cipher and raw key, in the same run, the input in the page
# cache. Each time is the best of RUNS (default 3); the outputs are compared, so a fast wrong
# answer cannot pass. "peak" is our highest resident memory in MiB (with /usr/bin/time).
# Usage: bench/cipher_files.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
runs=${RUNS:-3}
source "$(dirname "$0")/timing.sh"
file=$(bench_file "$dir") # the same file as hash_files.sh
data=$(dirname "$file")

# Blowfish lives in OpenSSL's legacy provider.
openssl_enc() { openssl enc -provider legacy -provider default "$@"; }

# label | vexilock-cli subcommand, then its key-size arguments (passed after the action) | openssl
# cipher | key bytes (ASCII, the length OpenSSL's -K takes for that cipher, so both sides use the
# same raw key)
rows=(
    "Blowfish-ECB|blowfish|-bf-ecb|0123456789abcdef"
    "Rijndael-128-ECB|rijndael --key-size 128|-aes-128-ecb|0123456789abcdef"
    "Rijndael-192-ECB|rijndael --key-size 192|-aes-192-ecb|0123456789abcdefghijklmn"
    "Rijndael-256-ECB|rijndael --key-size 256|-aes-256-ecb|0123456789abcdefghijklmnopqrstuv"
)

key="$data/cipher.key"
# OpenSSL's AES uses AES-NI where the CPU has it; "portable" is openssl again with the capability
# mask 0:0, its plain x86-64 code, the speed to hold our portable C++ against.
echo "== cipher_files: 1 GiB, best of $runs, seconds (ratio = vexilock-cli / openssl)"
printf "%-16s %-8s %8s %8s %6s %9s %6s %7s\n" cipher action ours openssl ratio portable ratio peak
for row in "${rows[@]}"; do
    IFS='|' read -r label command ossl keytext <<< "$row"
    printf '%s' "$keytext" > "$key"
    hex=$(printf '%s' "$keytext" | od -An -tx1 | tr -d ' \n')
    read -r -a cmd <<< "$command"
    read -r ours peak < <(best_peak "$cli" "${cmd[0]}" encrypt "${cmd[@]:1}" --key-file "$key" "$file" "$data/ours.enc")
    theirs=$(best openssl_enc "$ossl" -nosalt -K "$hex" -in "$file" -out "$data/openssl.enc")
    portable=$(OPENSSL_ia32cap=0:0 best openssl_enc "$ossl" -nosalt -K "$hex" -in "$file" -out "$data/openssl.enc")
    cmp -s "$data/ours.enc" "$data/openssl.enc" || echo "$label: cipher texts differ!" >&2
    printf "%-16s %-8s %8s %8s %6s %9s %6s %7s\n" "$label" encrypt "$ours" "$theirs" "$(ratio "$ours" "$theirs")" \
        "$portable" "$(ratio "$ours" "$portable")" "$peak"
    read -r ours peak < <(best_peak "$cli" "${cmd[0]}" decrypt "${cmd[@]:1}" --key-file "$key" "$data/ours.enc" \
        "$data/ours.dec")
    theirs=$(best openssl_enc -d "$ossl" -nosalt -K "$hex" -in "$data/openssl.enc" -out "$data/openssl.dec")
    portable=$(OPENSSL_ia32cap=0:0 best openssl_enc -d "$ossl" -nosalt -K "$hex" -in "$data/openssl.enc" \
        -out "$data/openssl.dec")
    cmp -s "$data/ours.dec" "$file" || echo "$label: decryption differs from the input!" >&2
    printf "%-16s %-8s %8s %8s %6s %9s %6s %7s\n" "$label" decrypt "$ours" "$theirs" "$(ratio "$ours" "$theirs")" \
        "$portable" "$(ratio "$ours" "$portable")" "$peak"
done
rm -f "$key" "$data"/ours.enc "$data"/ours.dec "$data"/openssl.enc "$data"/openssl.dec
