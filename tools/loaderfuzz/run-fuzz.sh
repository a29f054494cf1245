#!/usr/bin/env bash
# Builds the loader fuzz targets with clang (build/fuzz) and runs each for
# the given time, one minute by default, at most BK_JOBS (3) at once. Each
# target's corpus grows in build/fuzz/<target>-corpus, seeded from the saved
# corpus and the reproducers; findings land in build/fuzz/<target>-findings.
# Usage: run-fuzz.sh [seconds] [target ...]   (targets: config manifest slot png ogg data)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ "${#targets[@]}" -eq 0 ] && targets=(config manifest slot png ogg data)
jobs=${BK_JOBS:-3}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_TESTS=OFF -DBK_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf '%s_fuzz ' "${targets[@]}")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
run() {
  local t=$1 corpus="$build/$1-corpus" findings="$build/$1-findings"
  mkdir -p "$corpus" "$findings"
  cp -n tools/loaderfuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  cp -n tests/data/reproducers/* "$corpus"/ 2>/dev/null || true
  "$build/tools/loaderfuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$build/$t-fuzz.log" 2>&1 || echo "$t: finding, see $build/$t-fuzz.log"
  echo "$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t-fuzz.log" | grep -o '[0-9]*$') runs," \
       "$(ls "$corpus" | wc -l) corpus files"
}
active=0
for t in "${targets[@]}"; do
  run "$t" &
  active=$((active + 1))
  if [ "$active" -ge "$jobs" ]; then wait -n; active=$((active - 1)); fi
done
wait
