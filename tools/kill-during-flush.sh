#!/usr/bin/env bash
# Kills a writer of a save slot during its flushes, 1,000 times by default,
# and checks that the slot always reads back whole and that at most one
# temporary file of it is ever left. Uses the test build (build/test).
# Usage: kill-during-flush.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-1000}
build=build/test
if [ ! -x "$build/tests/framework_tests" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_BENCH=OFF >/dev/null
  cmake --build "$build" --target framework_tests -j "${BK_JOBS:-3}"
fi
mkdir -p "$build/test-tmp"
BK_KILL_ROUNDS="$rounds" BK_STORAGE_SYNC=0 BK_TEST_TMP="$PWD/$build/test-tmp" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" SDL_AUDIODRIVER=dummy \
  "$build/tests/framework_tests" --gtest_filter='SharedObjectTest.KilledDuringFlushNeverLeavesATornFile'
