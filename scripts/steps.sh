# Steps of a long command that go on when one fails and end with one summary of everything that
# did not pass; sourced by scripts/test.sh, never run alone.
#   step NAME CMD...          runs CMD; a non-zero exit is a failed step
#   ctest_step NAME DIR ARGS  runs ctest in DIR; names every failed and every skipped test
#   steps_summary             prints the summary; returns 1 when anything failed
# STEPS_LOG (a folder) keeps each step's whole output; STEPS_REQUIRE_LABEL, when set, makes a
# skipped test with that label a failure (a runner that cannot run it has not passed it).

STEPS_LOG=${STEPS_LOG:-$(mktemp -d)}
mkdir -p "$STEPS_LOG"
steps_failed=()
steps_skipped=()
steps_n=0

# A file name for a step's log.
_steps_log_name() {
  steps_n=$((steps_n + 1))
  printf '%s/%02d-%s.log' "$STEPS_LOG" "$steps_n" "$(printf '%s' "$1" | tr -c 'A-Za-z0-9_.-' '_')"
}

step() {
  local name=$1; shift
  local log start rc
  log=$(_steps_log_name "$name")
  start=$(date +%s)
  echo "#### $name"
  set +e
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  set -e
  echo "#### $name: $([ "$rc" -eq 0 ] && echo passed || echo "FAILED (exit $rc)") in $(( $(date +%s) - start )) s"
  [ "$rc" -eq 0 ] || steps_failed+=("$name (exit $rc; log $log)")
  return 0
}

ctest_step() {
  local name=$1 dir=$2; shift 2
  local log start rc t label_tests
  log=$(_steps_log_name "$name")
  start=$(date +%s)
  echo "#### $name"
  set +e
  (cd "$dir" && ctest --output-on-failure "$@") 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  set -e
  echo "#### $name: $([ "$rc" -eq 0 ] && echo passed || echo "FAILED (exit $rc)") in $(( $(date +%s) - start )) s"
  # ctest's own list of failures: "  12 - name (Failed)" lines under "The following tests FAILED:".
  local failed
  failed=$(awk '/The following tests FAILED:/ { on = 1; next } on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); print; next } on { on = 0 }' "$log")
  if [ -n "$failed" ]; then
    while IFS= read -r t; do steps_failed+=("$name: $t"); done <<<"$failed"
  elif [ "$rc" -ne 0 ]; then
    steps_failed+=("$name (ctest exit $rc; log $log)")
  fi
  # Skipped tests: "Test  #5: lan_namespaces ......***Skipped".
  local skipped
  skipped=$(sed -n 's/.*Test[[:space:]]*#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log")
  if [ -n "$skipped" ]; then
    if [ -n "${STEPS_REQUIRE_LABEL:-}" ]; then
      label_tests=$(cd "$dir" && ctest -N -L "$STEPS_REQUIRE_LABEL" | sed -n 's/^[[:space:]]*Test[[:space:]]*#[0-9]*: //p')
    fi
    while IFS= read -r t; do
      if [ -n "${label_tests:-}" ] && grep -qx "$t" <<<"$label_tests"; then
        steps_failed+=("$name: $t (skipped, but label '$STEPS_REQUIRE_LABEL' must run here)")
      else
        steps_skipped+=("$name: $t")
      fi
    done <<<"$skipped"
  fi
  return 0
}

steps_summary() {
  echo
  echo "==================== summary ===================="
  local s
  if [ ${#steps_skipped[@]} -gt 0 ]; then
    echo "skipped:"
    for s in "${steps_skipped[@]}"; do echo "  $s"; done
  fi
  if [ ${#steps_failed[@]} -eq 0 ]; then
    echo "everything passed (logs in $STEPS_LOG)"
    return 0
  fi
  echo "FAILED:"
  for s in "${steps_failed[@]}"; do echo "  $s"; done
  echo "(logs in $STEPS_LOG)"
  return 1
}
