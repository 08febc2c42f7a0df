#!/usr/bin/env bash
# Builds everything twice and runs every test (unit tests and the offscreen smoke tests) in both:
# build/test with AddressSanitizer and UndefinedBehaviorSanitizer, build/opt optimised without
# sanitizers (faults that only show at full speed, such as timing, show there). Warnings are errors.
# The floor check runs first. Then each fuzz target runs over its seed corpus and a fixed number
# of mutated inputs.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install_deps.sh"
JOBS="${JOBS:-$(nproc)}"

# No floor of the game includes a floor above it: fails before anything is built.
python3 "$ROOT/scripts/check_floors.py" "$ROOT"

BUILD="$ROOT/build/test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DGAME_SANITIZE=ON -DGAME_WERROR=ON -DGAME_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)

OPT="$ROOT/build/opt"
cmake -S "$ROOT" -B "$OPT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_SANITIZE=OFF -DGAME_WERROR=ON -DGAME_TESTS=ON >/dev/null
cmake --build "$OPT" -j "$JOBS"
(cd "$OPT" && ctest --output-on-failure -j "$JOBS" --timeout 300)

"$ROOT/scripts/fuzz.sh"
