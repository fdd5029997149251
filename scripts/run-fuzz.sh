#!/usr/bin/env bash
# Runs every fuzz target at once, each for FUZZ_SECONDS, starting from its
# seed corpus in fuzz/corpus/<target>. New inputs go to the build folder, not
# the repository; every crash is saved as a file under
# <build>/fuzz-crashes/<target>/, and the crashes this run found fail it
# (files left there by earlier runs are kept, and not counted again).
# Temporary files of the run, libFuzzer's and the targets' own, go under
# one folder that is removed at the end.
#
#   scripts/run-fuzz.sh BUILD_FOLDER SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2

targets=()
for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
done

mkdir -p "$build"
run_tmp=$(mktemp -d "$build/fuzz-run.XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT
# Whatever a crash folder holds that is newer than this was found now.
started="$run_tmp/started"
touch "$started"
sleep 1  # file times in whole seconds on some file systems

pids=()
for target in "${targets[@]}"; do
    crashes="$build/fuzz-crashes/$target"
    work="$build/fuzz-corpus/$target"
    tmp="$run_tmp/$target"
    mkdir -p "$crashes" "$work" "$tmp"
    # -fork with -ignore_crashes keeps fuzzing after a crash, so that every
    # crash of the run is saved, not only the first. Leaks fail a run too:
    # libFuzzer and AddressSanitizer check for them unless told not to.
    TMPDIR="$tmp" "$build/fuzz/$target" -max_total_time="$seconds" \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 \
        -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$target" \
        >"$build/fuzz-$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}"
    target=${targets[$i]}
    found=$(find "$build/fuzz-crashes/$target" -type f -newer "$started" | wc -l)
    if [ "$found" -gt 0 ]; then
        echo "$target: $found failing input(s) found now in $build/fuzz-crashes/$target (log: $build/fuzz-$target.log)"
        find "$build/fuzz-crashes/$target" -type f -newer "$started" | sed 's/^/    /'
        failed=1
    else
        echo "$target: no failure in ${seconds}s"
    fi
done
exit $failed
