#!/usr/bin/env bash
# Sets up the machine, builds the test build (sanitizers on) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc)
# BK_SCALE_CLASSES=N adds N synthetic script classes (tools/scaleclasses).
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_BENCH=OFF \
  -DBK_SCALE_CLASSES="${BK_SCALE_CLASSES:-0}"
cmake --build build/test -j "$jobs"
echo "run-tests: built in ${SECONDS} s"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LIBGL_ALWAYS_SOFTWARE=1
ctest_cmd=(ctest --test-dir build/test --output-on-failure -j "$jobs" "$@")
# The window and GL tests want a display; without one they run on Xvfb.
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "${ctest_cmd[@]}"
  else
    "${ctest_cmd[@]}"
  fi
}
run_ctest
echo "run-tests: first pass done at ${SECONDS} s"
# Again with freed memory reused at once, as a plain build does: a fault
# that mistakes a new object for a dead one at the same address shows only
# then (AddressSanitizer's quarantine otherwise keeps the address unused).
ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=0:thread_local_quarantine_size_kb=0" run_ctest
echo "run-tests: second pass done at ${SECONDS} s"
