#!/usr/bin/env bash
# The test command's runner (scripts/steps.sh) in a scratch build: a failing test does not stop
# the parts after it, and the summary at the end names the failure and the skipped test; with
# a required label, the skipped test of that label is a failure too.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SCRATCH=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$SCRATCH"' EXIT

mkdir -p "$SCRATCH/src"
cat >"$SCRATCH/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(scratch NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME breaks_on_purpose COMMAND false)
add_test(NAME needs_namespaces COMMAND sh -c "exit 77")
set_tests_properties(needs_namespaces PROPERTIES SKIP_RETURN_CODE 77 LABELS lan)
add_test(NAME passes_too COMMAND true)
CMAKE
cmake -S "$SCRATCH/src" -B "$SCRATCH/build" >/dev/null || { echo "FAILED: the scratch build did not configure"; exit 1; }

# One run of the runner: a failing step, the scratch suite, a step after both.
run() {
  (
    STEPS_LOG="$SCRATCH/logs-$1"
    [ "$1" = required ] && STEPS_REQUIRE_LABEL=lan
    . "$ROOT/scripts/steps.sh"
    step "a part that fails" false
    ctest_step "scratch tests" "$SCRATCH/build" -j 2
    step "a part after them" touch "$SCRATCH/after-$1"
    steps_summary
  ) >"$SCRATCH/out-$1" 2>&1
}

status=0
check() { grep -q -- "$2" "$SCRATCH/out-$1" || { echo "FAILED ($1): no '$2' in the output"; status=1; }; }
# The summary is what follows its heading.
summary_has() { sed -n '/== summary ==/,$p' "$SCRATCH/out-$1" | grep -q -- "$2" ||
  { echo "FAILED ($1): the summary does not name '$2'"; status=1; }; }

run plain && { echo "FAILED (plain): the run passed with a failing test"; status=1; }
[ -f "$SCRATCH/after-plain" ] || { echo "FAILED (plain): the part after the failures did not run"; status=1; }
check plain "#### a part after them: passed"
summary_has plain "a part that fails"
summary_has plain "scratch tests: breaks_on_purpose"
summary_has plain "skipped:"
summary_has plain "scratch tests: needs_namespaces"
sed -n '/== summary ==/,$p' "$SCRATCH/out-plain" | grep -q "passes" &&
  { echo "FAILED (plain): the summary names a test that passed"; status=1; }

run required && { echo "FAILED (required): the run passed"; status=1; }
summary_has required "needs_namespaces (skipped, but label 'lan' must run here)"

[ $status -eq 0 ] || { echo "--- plain run:"; cat "$SCRATCH/out-plain"; echo "--- required run:"; cat "$SCRATCH/out-required"; }
exit $status
