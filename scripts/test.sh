#!/usr/bin/env bash
# Builds everything twice and runs every test (unit tests and the offscreen smoke tests) in both:
# build/test with AddressSanitizer and UndefinedBehaviorSanitizer, build/opt optimised without
# sanitizers (faults that only show at full speed, such as timing, show there). Warnings are errors.
# build/opt builds the benches too and runs each once in its short mode, so none rots (their
# figures are printed, never judged). Then each fuzz target runs over its seed corpus and a fixed
# number of mutated inputs.
# Every part runs even when an earlier one fails; one summary at the end names every failure and
# every skipped test, and the exit status is non-zero when anything failed.
#   JOBS=N                  parallel jobs (all cores by default)
#   GAME_REQUIRE_LAN=1      a skipped LAN test (no user namespaces here) is a failure, not a skip
#   TEST_LOG_DIR=DIR        where each part's whole output is kept (build/test-logs by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install_deps.sh"
JOBS="${JOBS:-$(nproc)}"
STEPS_LOG="${TEST_LOG_DIR:-$ROOT/build/test-logs}"
mkdir -p "$STEPS_LOG" && rm -f "$STEPS_LOG"/*.log
[ "${GAME_REQUIRE_LAN:-0}" = 1 ] && STEPS_REQUIRE_LABEL=lan
. "$ROOT/scripts/steps.sh"

# No floor of the game includes or links a floor above it. (The build itself links each floor
# alone, which catches a call upward through a bare declaration.)
step "floor check" python3 "$ROOT/scripts/check_floors.py" "$ROOT"

# Configures and builds one tree; a target that does not compile does not stop the others (-k 0),
# so the tests of everything that did build still run.
# Where ccache is installed it is used: the two trees and a developer's rebuilds share its cache.
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build_tree() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null && cmake --build "$dir" -j "$JOBS" -- -k 0
}

BUILD="$ROOT/build/test"
step "build build/test (sanitized)" build_tree "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DGAME_SANITIZE=ON -DGAME_WERROR=ON -DGAME_TESTS=ON -DGAME_BENCH=OFF
ctest_step "tests build/test" "$BUILD" -j "$JOBS" --timeout 300

OPT="$ROOT/build/opt"
step "build build/opt (optimised, with the benches)" build_tree "$OPT" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_SANITIZE=OFF -DGAME_WERROR=ON -DGAME_TESTS=ON -DGAME_BENCH=ON
ctest_step "tests build/opt" "$OPT" -j "$JOBS" --timeout 300

# Each bench once, small: it must build, run and exit 0; how fast it was is not judged here.
run_benches() {
  local b failed=0 found=0
  for b in "$OPT"/bench/bench_*; do
    [ -x "$b" ] && [ -f "$b" ] || continue
    found=1
    echo "-- $(basename "$b") --short"
    GAME_ASSET_ROOT="$OPT" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 300 "$b" --short ||
      { echo "bench failed: $(basename "$b")"; failed=1; }
  done
  [ "$found" = 1 ] || { echo "no bench was built under $OPT/bench"; return 1; }
  return $failed
}
step "benches (short)" run_benches

step "fuzz (short)" "$ROOT/scripts/fuzz.sh"

steps_summary
