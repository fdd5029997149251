#!/usr/bin/env bash
# scripts/run-fuzz.sh against stand-in fuzz targets, one per seed corpus:
# each makes a temporary folder the way libFuzzer does and, when asked,
# saves a crash input. A run must leave no temporary folder behind, count
# only the crash inputs it found itself, and keep those of earlier runs.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

build="$work/build"
mkdir -p "$build/fuzz" "$work/tmp"
targets=()
for corpus in "$repo"/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    targets+=("$target")
    cat >"$build/fuzz/$target" <<'FAKE'
#!/usr/bin/env bash
prefix=
for arg in "$@"; do
    case "$arg" in -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;; esac
done
mkdir -p "${TMPDIR:-/tmp}/libFuzzerTemp.FuzzWithFork$$.dir"
if [ "${CRASHING_TARGET:-}" = "$(basename "$0")" ]; then
    echo crash >"${prefix}crash-new"
fi
exit 0
FAKE
    chmod +x "$build/fuzz/$target"
done
first=${targets[0]}

# A crash input left by an earlier run, and nothing new.
mkdir -p "$build/fuzz-crashes/$first"
echo old >"$build/fuzz-crashes/$first/crash-old"
touch -d '1 hour ago' "$build/fuzz-crashes/$first/crash-old"
if ! output=$(TMPDIR="$work/tmp" "$repo/scripts/run-fuzz.sh" "$build" 1); then
    fail "an old crash input failed a run that found nothing: $output"
fi
[ -f "$build/fuzz-crashes/$first/crash-old" ] || fail "the old crash input was removed"

# A new crash input fails the run and is kept and named.
if output=$(TMPDIR="$work/tmp" CRASHING_TARGET="$first" "$repo/scripts/run-fuzz.sh" "$build" 1); then
    fail "a new crash input did not fail the run"
fi
[ -f "$build/fuzz-crashes/$first/crash-new" ] || fail "the new crash input was not kept"
[[ $output == *"$first: 1 failing input"* && $output == *crash-new* ]] ||
    fail "the new crash input is not reported as the one found: $output"
[[ $output == *crash-old* ]] && fail "the old crash input was reported again: $output"

leftovers=$(find "$work/tmp" "$build" -name 'libFuzzerTemp*' -o -name 'fuzz-run.*' | head -5)
[ -z "$leftovers" ] || fail "temporary folders left behind: $leftovers"

[ $failures -eq 0 ] && echo "The fuzz runner cleans up and reports only this run's crashes."
exit $((failures > 0))
