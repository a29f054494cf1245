#!/usr/bin/env bash
# Sets up the machine, builds the release program and starts the game
# (its own pack); `--sample` as the first argument starts the bundled
# sample level instead. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=game-pack
what="the game"
if [ "${1:-}" = "--sample" ]; then
  folder=game
  what="the sample level"
  shift
fi

bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBK_TESTS=OFF
# Builds the program, the game's pack into build/release/game-pack and the
# sample content into build/release/game.
cmake --build build/release -j "$(nproc)"

cd "build/release/$folder"
# Without a display nobody could see or close the window: it runs
# for ten seconds of frames (65 per second) on a virtual display and its
# last frame is written beside the program. Options given here come after
# these, so a --frames or --screenshot of the caller wins.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  shot="$PWD/last-frame.png"
  echo "No display: $what runs for 10 seconds under a virtual display; its last frame goes to $shot"
  xvfb-run -a -s "-screen 0 1280x720x24" ./bramblekeep --frames 650 --screenshot "$shot" "$@"
  echo "Last frame written to $shot"
  exit 0
fi
exec ./bramblekeep "$@"
