#!/usr/bin/env bash
# Kills a writer of a save slot during its flushes, 1,000 times by default,
# and checks that the slot always reads back whole and that at most one
# temporary file of it is ever left. Each round waits for the writer's first
# flush, then kills it within the flushes after it, timed by this build's
# own flush time, so a slow (sanitized) build checks as much as a fast one;
# the last line says how many flushes completed. Uses the test build
# (build/test), or the one named by BK_BUILD.
# Usage: kill-during-flush.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-1000}
build=${BK_BUILD:-build/test}
if [ ! -x "$build/tests/framework_tests" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_BENCH=OFF >/dev/null
  cmake --build "$build" --target framework_tests -j "${BK_JOBS:-3}"
fi
mkdir -p "$build/test-tmp"
BK_KILL_ROUNDS="$rounds" BK_STORAGE_SYNC=0 BK_TEST_TMP="$PWD/$build/test-tmp" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" SDL_AUDIODRIVER=dummy \
  "$build/tests/framework_tests" --gtest_filter='SharedObjectTest.KilledDuringFlushNeverLeavesATornFile' | tee "$build/test-tmp/kill-during-flush.log"
grep '^kill-during-flush:' "$build/test-tmp/kill-during-flush.log"
