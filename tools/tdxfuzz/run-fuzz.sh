#!/usr/bin/env bash
# Builds the TDX fuzz target with clang (build/fuzz) and runs it for a
# while, one minute by default. Usage: run-fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_TESTS=OFF -DBK_FUZZ=ON >/dev/null
cmake --build "$build" --target tdx_fuzz -j "${BK_JOBS:-3}"
corpus="$build/tdx-fuzz-corpus"
mkdir -p "$corpus"
TDX_FUZZ_SEED_DIR="$corpus" "$build/tools/tdxfuzz/tdx_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
