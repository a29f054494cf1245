#!/usr/bin/env bash
# Sets up the machine, builds the release program and starts it on the
# bundled sample content. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBK_TESTS=OFF
# Builds the program and the sample content into build/release/game.
cmake --build build/release -j "$(nproc)"

cd build/release/game
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ./bramblekeep "$@"
fi
exec ./bramblekeep "$@"
