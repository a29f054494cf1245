#!/usr/bin/env bash
# Runs the tests that make bodies, step worlds and play the sample level under
# valgrind's memcheck, on a plain Debug build (no sanitizers) in
# build/memcheck of memcheck_tests: those tests' files on the engine and the
# sample's scripts alone (tests/CMakeLists.txt). It fails on any read of
# an uninitialised value: the sanitized build cannot see one, and in a plain
# build such a value is whatever the memory held (a Box2D vector's
# constructor sets nothing).
#
#   bash tools/memcheck.sh
#   BK_MEMCHECK_ENGINE=... BK_MEMCHECK_SCRIPTS=...   other gtest filters
#                                                  (of memcheck_tests' tests)
#   BK_MEMCHECK_SHARDS=N                           processes (2)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${BK_JOBS:-$(nproc)}"
engine_filter="${BK_MEMCHECK_ENGINE:-ActorBodyTest.*:Contacts.*:PhysicsModes/CollisionGame.*:EnginePhysicsTest.*:EngineCollisionsTest.*:Box2DWorld.*}"
scripts_filter="${BK_MEMCHECK_SCRIPTS:-PhysicsModes/SampleLevel.*}"

# Unoptimised: cheaper to build than -O1, and nothing folded away that
# memcheck would otherwise see. Line tables only: valgrind's reports still
# name each function, file and line.
cmake -S . -B build/memcheck -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=OFF -DBK_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" >/dev/null
cmake --build build/memcheck -j "$jobs" --target memcheck_tests
echo "memcheck: built in ${SECONDS} s"

mkdir -p build/memcheck/test-tmp
export BK_TEST_TMP="$PWD/build/memcheck/test-tmp" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Leaks are the sanitized build's business; here only errors count.
valgrind_cmd=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --track-origins=yes --num-callers=30 -q)

# The tests split into shards that run side by side (the sample level's
# runs are most of the time, so they are spread over all of them).
shards="${BK_MEMCHECK_SHARDS:-2}"
run() {
  local shard=$1
  echo "memcheck: memcheck_tests shard $shard of $shards"
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "${valgrind_cmd[@]}" build/memcheck/tests/memcheck_tests \
    --gtest_filter="$engine_filter:$scripts_filter" --gtest_brief=1
}
pids=()
for ((shard = 0; shard < shards; shard++)); do
  run "$shard" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=$?
done
echo "memcheck: done at ${SECONDS} s"
exit "$status"
