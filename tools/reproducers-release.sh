#!/usr/bin/env bash
# Runs the program of a build (the Release one in build/rel by default, or
# BK_BUILD) on a copy of its sample game folder with each damaged file of
# tests/data/reproducers put where the program reads it, as
# ProgramReproducerTest does, and prints for each: exit code, seconds, peak
# memory, and whether the file is named. Then sends SIGTERM a second into
# the load of the oversized-background configuration and prints how long
# the program took to end. Fails when a run misses the bounds (10 s,
# 400 MB, 2 s after SIGTERM) or the expected exit code.
# Usage: reproducers-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BK_BUILD:-build/rel}
if [ ! -x "$build/game/bramblekeep" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBK_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${BK_JOBS:-4}" --target bramblekeep sample_content
fi
repro=tests/data/reproducers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | placed at | exit code (255: the error exit) | text the output must hold
cases=(
  "config-deep-10000.json|config/game-config.json|255|config/game-config.json"
  "config-gamescale-1e308.json|config/game-config.json|0|gameScale 1e+308 in config/game-config.json"
  "config-stage-height-100000-scale-100.json|config/game-config.json|0|Background Hills (20) repeated over"
  "manifest-size-1e300.json|manifest/default.json|255|manifest/default.json"
  "manifest-fuzz-ub.json|manifest/default.json|255|manifest/default.json"
  "resources-shape-coordinate-overflow.tdx|assets/data/resources.tdx|255|assets/data/resources.tdx"
  "image-2GB-alloc.png|assets/graphics/1x/tileset-1.png|0|assets/graphics/1x/tileset-1.png"
  "png-8192x8192-bomb.png|assets/graphics/1x/tileset-1.png|0|assets/graphics/1x/tileset-1.png: PNG image of 8192 x 8192"
  "image-pnm-header-16M-pixels.png|assets/graphics/1x/tileset-1.png|0|assets/graphics/1x/tileset-1.png: no PNG or JPEG image"
  "png-8192x8192-bomb.png|assets/graphics/1x/background-20-0.png|0|background-20-0.png: PNG image of 8192 x 8192"
  "sound-comment-count.ogg|assets/music/sound-42.ogg|0|"
  "sound-abort.ogg|assets/music/sound-42.ogg|0|"
  "sound-comment-count.ogg|assets/sfx/sound-40.ogg|0|"
)

fresh_game() {
  rm -rf "$work/game"
  cp -a "$build/game" "$work/game"
  mkdir -p "$work/game/storage"
}
run_env=(env BK_NO_MESSAGE_BOX=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=none DISPLAY= WAYLAND_DISPLAY=)

failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file at code names <<<"$c"
  fresh_game
  [ -f "$work/game/$at" ] || { echo "$file: the game has no $at"; failed=1; continue; }
  cp "$repro/$file" "$work/game/$at"
  set +e
  (cd "$work/game" && BK_STORAGE_DIR="$work/game/storage" /usr/bin/time -f '%e %M' -o "$work/time" \
    "${run_env[@]}" timeout -s KILL 30 ./bramblekeep --backend dummy --unthrottled --frames 60 >"$work/out" 2>&1)
  rc=$?
  set -e
  read -r seconds kb < <(tail -n1 "$work/time") || { seconds=?; kb=0; }
  mb=$((kb / 1024))
  named=yes
  [ -n "$names" ] && ! grep -qF -- "$names" "$work/out" && named=no
  verdict=ok
  if [ "$rc" != "$code" ] || [ "$named" = no ] || [ "$mb" -ge 400 ] || ! awk -v s="$seconds" 'BEGIN { exit !(s < 10) }'; then
    verdict=FAILED
    failed=1
  fi
  printf '%-42s at %-40s exit %3s  %6s s  peak %4d MB  named %-3s  %s\n' "$file" "$at" "$rc" "$seconds" "$mb" "$named" "$verdict"
done

# A stop a second into the oversized background's load.
fresh_game
cp "$repro/config-stage-height-100000-scale-100.json" "$work/game/config/game-config.json"
(cd "$work/game" && BK_STORAGE_DIR="$work/game/storage" exec "${run_env[@]}" ./bramblekeep --backend dummy --unthrottled >"$work/out" 2>&1) &
pid=$!
for _ in $(seq 1 3000); do grep -q initScreen "$work/out" 2>/dev/null && break; sleep 0.01; done
sleep 1
sent=$(date +%s%N)
kill -TERM "$pid"
for _ in $(seq 1 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.002; done
ended=$(date +%s%N)
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "SIGTERM 1 s into the oversized-background load: still running 2 s later  FAILED"
  failed=1
else
  wait "$pid" && rc=0 || rc=$?
  ms=$(((ended - sent) / 1000000))
  verdict=ok
  { [ "$ms" -ge 2000 ] || ! grep -q 'Ending the run: SIGTERM' "$work/out"; } && { verdict=FAILED; failed=1; }
  echo "SIGTERM 1 s into the oversized-background load: ended $ms ms later, exit $rc  $verdict"
fi
exit "$failed"
