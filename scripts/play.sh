#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game, for example:
#   scripts/play.sh --offscreen --frames 600 --screenshot shot.png
# Missing Debian packages are installed first (install_deps.sh names them before it asks
# apt-get). The build uses every core unless JOBS says how many jobs to run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"
"$ROOT/scripts/install_deps.sh"
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target tamberk_game
exec "$BUILD/tamberk_game" "$@"
