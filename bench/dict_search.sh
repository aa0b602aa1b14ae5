#!/usr/bin/env bash
# Whole-process wall times of `vexilock-cli dict` over a 14-million-line word list of about 130 MB (the
# size of the best-known leaked-password lists) beside `grep -Fxq`, in the same run, the list in the
# page cache: once for the word on the last line and once for a word that is absent. Each time is the
# best of RUNS (default 3); the verdicts are checked, and the peak resident memory of our process is
# set against the list's size. Usage: bench/dict_search.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
cli="$dir/bin/vexilock-cli"
runs=${RUNS:-3}
source "$(dirname "$0")/timing.sh"

# Made once: 14,000,000 words of 5 to 12 lowercase letters and digits from a fixed Park-Miller
# sequence, so every run searches the same bytes.
list="$dir/bench-data/dict-14m.txt"
if [ ! -f "$list" ] || [ "$(wc -l < "$list")" -ne 14000000 ]; then
    mkdir -p "$(dirname "$list")"
    awk 'BEGIN {
        x = 20261212; a = "abcdefghijklmnopqrstuvwxyz0123456789"
        for (i = 0; i < 14000000; i++) {
            x = (x * 16807) % 2147483647; n = 5 + x % 8; w = ""
            for (k = 0; k < n; k++) { x = (x * 16807) % 2147483647; w = w substr(a, 1 + x % 36, 1) }
            print w
        }
    }' > "$list.tmp"
    mv "$list.tmp" "$list"
fi
cat "$list" > /dev/null
last=$(tail -n 1 "$list")
absent="Absent-Word" # upper case and a hyphen never occur in the list

# "Not found" is status 1 for both tools: a verdict, not a failure.
ours() { "$cli" dict --dict "$list" "$1" || [ $? -eq 1 ]; }
theirs() { grep -Fxq "$1" "$list" || [ $? -eq 1 ]; }

[ "$("$cli" dict --dict "$list" "$last" | tail -n 1)" = "Пароль знайдено в словнику!" ] || echo "last line not found!" >&2
[ "$("$cli" dict --dict "$list" "$absent" | tail -n 1 || true)" = "Пароль не знайдено!" ] || echo "absent word found!" >&2

size_kb=$(( $(stat -c %s "$list") / 1024 ))
echo "== dict_search: $(wc -l < "$list") lines, $((size_kb / 1024)) MiB, best of $runs, seconds (ratio = vexilock-cli / grep -Fxq)"
printf "%-10s %8s %8s %6s %12s %8s\n" word ours grep ratio "peak MiB" "x list"
for row in "last line|$last" "absent|$absent"; do
    IFS='|' read -r label word <<< "$row"
    t_ours=$(best ours "$word")
    t_grep=$(best theirs "$word")
    peak_kb=$( { /usr/bin/time -f %M "$cli" dict --dict "$list" "$word" > /dev/null || true; } 2>&1 | tail -n 1)
    printf "%-10s %8s %8s %6s %12s %8s\n" "$label" "$t_ours" "$t_grep" "$(ratio "$t_ours" "$t_grep")" \
        "$((peak_kb / 1024))" "$(awk -v a="$peak_kb" -v b="$size_kb" 'BEGIN { printf "%.2f", a / b }')"
done
