#!/usr/bin/env bash
# Peak resident memory of every file operation of `vexilock-cli` over a 1 GiB and a 4 GiB input. The
# work goes through fixed buffers, so the two peaks must stay within a few MiB of each other (the
# target: less than 5 MiB apart). The 4 GiB input is sparse; each output is removed once it has been
# read by the next step. Needs /usr/bin/time. Usage: bench/file_memory.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
source "$(dirname "$0")/timing.sh"
if [ ! -x /usr/bin/time ]; then
    echo "== file_memory: skipped, /usr/bin/time is missing"
    exit 0
fi
small=$(bench_file "$dir") # the same file as hash_files.sh
data=$(dirname "$small")
large="$data/sparse-4g.bin"
truncate -s 4G "$large"

# peak PROGRAM ARGS...: the peak resident memory of one run, in KiB.
peak() {
    /usr/bin/time -f %M -o "$data/peak.txt" "$@" > /dev/null
    tail -n 1 "$data/peak.txt"
}

# label | what to run, with IN and OUT standing for its input and output; a decryption reads the
# encryption made on the row before it.
rows=(
    "blowfish encrypt|blowfish encrypt --key memory-key IN OUT"
    "blowfish decrypt|blowfish decrypt --key memory-key IN OUT"
    "rijndael encrypt|rijndael encrypt --key-size 128 --key memory-key IN OUT"
    "rijndael decrypt|rijndael decrypt --key-size 128 --key memory-key IN OUT"
    "xor|xor --key 90 IN OUT"
)

echo "== file_memory: peak resident memory in MiB, 1 GiB and 4 GiB inputs"
printf "%-18s %8s %8s %8s\n" operation "1 GiB" "4 GiB" change
for row in "${rows[@]}"; do
    IFS='|' read -r label command <<< "$row"
    kib=()
    for size in small large; do
        plain=${!size}
        input=$plain
        case "$label" in *decrypt) input="$data/memory-$size.enc" ;; esac
        output="$data/memory-$size.out"
        read -r -a words <<< "$command"
        args=()
        for word in "${words[@]}"; do
            case "$word" in
            IN) args+=("$input") ;;
            OUT) args+=("$output") ;;
            *) args+=("$word") ;;
            esac
        done
        kib+=("$(peak "$cli" "${args[@]}")")
        case "$label" in
        *encrypt) mv "$output" "$data/memory-$size.enc" ;;
        *) rm -f "$output" "$data/memory-$size.enc" ;;
        esac
    done
    printf "%-18s %8s %8s %8s\n" "$label" \
        "$(awk -v k="${kib[0]}" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(awk -v k="${kib[1]}" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(awk -v a="${kib[0]}" -v b="${kib[1]}" 'BEGIN { printf "%+.1f", (b - a) / 1024 }')"
done
rm -f "$large" "$data/peak.txt"
