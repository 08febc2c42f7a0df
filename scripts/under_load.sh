#!/usr/bin/env bash
# Runs a command beside N spinning processes, to show that it holds on a machine busy with other
# builds; the spinners are ended by their ids however the command ends.
#   scripts/under_load.sh N COMMAND [ARGS...]
#   scripts/under_load.sh $((2 * $(nproc))) sh -c 'cd build/opt && ctest -L lan'
# Prints how long the command took and exits with its status.
set -uo pipefail
n=${1:-}
case "$n" in ''|*[!0-9]*) echo "under_load.sh: the first argument is the number of spinning processes" >&2; exit 2 ;; esac
shift
[ $# -gt 0 ] || { echo "under_load.sh: no command given" >&2; exit 2; }
spinners=()
stop() { [ ${#spinners[@]} -eq 0 ] || kill "${spinners[@]}" 2>/dev/null; wait "${spinners[@]}" 2>/dev/null; spinners=(); }
trap stop EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$n"); do
  # Lowest priority is not asked for: the load should compete with the command as builds do.
  sh -c 'while :; do :; done' &
  spinners+=($!)
done
start=$(date +%s)
"$@"
status=$?
echo "under_load.sh: '$*' beside $n spinning processes: exit $status after $(( $(date +%s) - start )) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
exit $status
