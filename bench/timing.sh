# Sourced by the whole-process comparisons: their shared 1 GiB input and the best-of-RUNS timer.

# bench_file DIR: prints the path of a 1 GiB random file under DIR/bench-data, made once and then
# read into the page cache, so every tool is timed on the same warm input.
bench_file() {
    local file="$1/bench-data/hash-1g.bin"
    if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -ne $((1 << 30)) ]; then
        mkdir -p "$(dirname "$file")"
        head -c $((1 << 30)) /dev/urandom > "$file"
    fi
    cat "$file" > /dev/null
    echo "$file"
}

# best COMMAND...: the best wall time of RUNS runs (default 3), in seconds; "-" when the command
# is missing. With TIMING=cpu, the best processor time (user and system) instead, which other work on
# a shared machine disturbs less than the wall time.
best() {
    command -v "$1" > /dev/null || { echo "-"; return; }
    local t min=""
    for _ in $(seq "${RUNS:-3}"); do
        if [ "${TIMING:-wall}" = cpu ]; then
            t=$( { TIMEFORMAT='%U %S'; time "$@" > /dev/null; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
        else
            t=$( { TIMEFORMAT=%R; time "$@" > /dev/null; } 2>&1 )
        fi
        if [ -z "$min" ] || awk -v a="$t" -v b="$min" 'BEGIN { exit !(a < b) }'; then min=$t; fi
    done
    echo "$min"
}

# ratio A B: A / B to two places; "-" when B is "-".
ratio() {
    [ "$2" = "-" ] && { echo "-"; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# best_peak PROGRAM ARGS...: the best wall time of RUNS runs and, after a space, the highest peak
# resident memory of those runs in MiB ("-" without /usr/bin/time). PROGRAM is a program, not a
# shell function.
best_peak() {
    if [ ! -x /usr/bin/time ]; then
        echo "$(best "$@") -"
        return
    fi
    local t min="" kib peak=0 report
    report=$(mktemp)
    for _ in $(seq "${RUNS:-3}"); do
        t=$( { TIMEFORMAT=%R; time /usr/bin/time -f %M -o "$report" "$@" > /dev/null; } 2>&1 )
        if [ -z "$min" ] || awk -v a="$t" -v b="$min" 'BEGIN { exit !(a < b) }'; then min=$t; fi
        kib=$(tail -n 1 "$report")
        [ "$kib" -gt "$peak" ] && peak=$kib
    done
    rm -f "$report"
    echo "$min $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
}

# fastest TIME...: the smallest of the times given, skipping "-"; "-" when none is a time.
fastest() {
    local min="-" t
    for t in "$@"; do
        [ "$t" = "-" ] && continue
        if [ "$min" = "-" ] || awk -v a="$t" -v b="$min" 'BEGIN { exit !(a < b) }'; then min=$t; fi
    done
    echo "$min"
}
