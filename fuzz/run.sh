#!/usr/bin/env bash
# Runs the fuzz targets of a VX_FUZZ build: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# Each target (all of them when none is named, one after another) runs SECONDS on a working corpus in
# BUILD_DIR/fuzz-corpus/<target>, seeded from fuzz/corpus/<target> so the repository's seeds stay small;
# crashes go to BUILD_DIR/fuzz-artifacts/<target>/, the log to BUILD_DIR/fuzz-logs/<target>.log.
# Exits non-zero when any target finds a crash, a leak, a timeout or a failed check.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=$1 seconds=$2; shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(base64 rsa cipher_files xor_key word_list leaked_list strength hash_splits checksum_line age_header age_armor)

failed=()
for t in "${targets[@]}"; do
    corpus=$dir/fuzz-corpus/$t artifacts=$dir/fuzz-artifacts/$t log=$dir/fuzz-logs/$t.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
    # The cipher files need room for three slices (4096 bytes in this build), or the step from one slice
    # to the next goes untried.
    limit=()
    [ "$t" = cipher_files ] && limit=(-max_len=12400)
    # A leaked-password list is searched line by line below 4096 bytes; past that the probes begin.
    [ "$t" = leaked_list ] && limit=(-max_len=12000)
    # halt_on_error: a UBSan report stops the run like a crash, so it is saved and counted.
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${limit[@]}" \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
    status=$?
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$t: ${units:-?} executions in ${seconds}s, exit $status"
    if [ $status -ne 0 ]; then
        failed+=("$t")
        grep -E 'ERROR|SUMMARY|fuzz check failed|unexpected' "$log" | head -5
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs under $dir/fuzz-artifacts/)" >&2
    exit 1
fi
