#!/usr/bin/env bash
# Measures what N synthetic classes of the generated-script shape cost the
# sanitizer test build: configures a fresh build folder, builds what they
# stand on first, then times building and linking the classes on two cores
# with no compiler cache, and prints CPU (user+sys) and wall time for the
# whole and per class.
#
#   bench/build-scale.sh 700 [extra cmake arguments]
#
# The shape before the build was fitted to them, for comparison:
#   bench/build-scale.sh 700 -DBK_SCALE_REGISTRATION=members -DBK_SCALE_UNITY_BATCH=0 \
#     "-DBK_SCALE_SHAPE=--constructors two --closures std" -DBK_GENERATED_SANITIZE_SKIP=
# BK_SCALE_CORES picks other cores than 0,1.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:?usage: bench/build-scale.sh N [cmake arguments]}"
shift
dir="build/scale-$count"
cores="${BK_SCALE_CORES:-0,1}"
export CCACHE_DISABLE=1

rm -rf "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBK_SANITIZE=ON -DBK_BENCH=OFF \
  -DBK_SCALE_CLASSES="$count" "$@" >/dev/null
# What the classes stand on is not theirs to pay for.
taskset -c "$cores" ninja -C "$dir" -j 2 bk_runtime >/dev/null

timing="$(mktemp)"
trap 'rm -f "$timing"' EXIT
if ! /usr/bin/time -o "$timing" -f "%U %S %e" taskset -c "$cores" ninja -C "$dir" -j 2 scale_tests >"$dir/scale-build.log"; then
  tail -20 "$dir/scale-build.log"
  exit 1
fi
read -r user sys wall <"$timing"
awk -v c="$cores" -v n="$count" -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
  cpu = u + s
  printf "classes: %d (cores %s)\n", n, c
  printf "total:     CPU %.1f s (%.1f min; user %.1f, sys %.1f), wall %.1f s (%.1f min)\n", cpu, cpu / 60, u, s, w, w / 60
  printf "per class: CPU %.2f s, wall %.2f s\n", cpu / n, w / n
}'
