#!/usr/bin/env bash
# Our benchmarks and the LÖVE peers of bench/peers/love, one after the other
# in one session on one virtual display, each figure beside its peer's and
# their ratio (bench/README.md says what each one measures).
#
#   bash tools/peer-figures.sh [physics] [startup] [sprites]     (all three by default)
#
# Needs a Release bench build (build/bench, or BUILD_DIR), `love`, Xvfb and
# valgrind. Logs and callgrind files go to OUT (default /tmp/bk-peer-figures).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
bench=$build/bench/bk_bench
game=$build/game
peers=$root/bench/peers/love
out=${OUT:-/tmp/bk-peer-figures}
rounds=${ROUNDS:-3}
mkdir -p "$out"
for need in "$bench" "$game/bramblekeep"; do
    [[ -x $need ]] || { echo "missing $need (build the Release benchmarks first)" >&2; exit 1; }
done
command -v love >/dev/null || { echo "LÖVE is not installed (apt-get install -y love)" >&2; exit 1; }

# Software GL for both sides, and one shader cache that the first, untimed
# run of each program fills. Ours plays on SDL's dummy audio driver, as its
# benchmarks do; LÖVE gets no audio device (OpenAL's null device mixes on a
# timer thread, whose instructions would grow with callgrind's slowdown).
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=none MESA_SHADER_CACHE_DIR=$out/shader-cache

# One X server for every run, so that its start-up is in no figure.
display=:$((600 + $$ % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
sleep 2

say() { printf '%s\n' "$*" | tee -a "$out/figures.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
least() { tr ' ' '\n' | grep . | sort -g | head -1; }

# A whole process's instructions: callgrind's summary line.
instructions() {
    local file=$out/cg.$1
    shift
    valgrind --tool=callgrind --trace-children=no --callgrind-out-file="$file" "$@" >"$file.log" 2>&1
    awk '/^summary:/ { print $2 }' "$file"
}

# A command's wall time in milliseconds.
wall() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) / 1e6 }'
}

physics() {
    say "== physics step, the settled pyramid (instructions per step)"
    local file=$out/cg.pyramid
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*pyramidEngineSteps*' --toggle-collect='*pyramidRawSteps*' \
        --callgrind-out-file="$file" "$bench" --benchmark_filter=PhysicsStepPyramidCounted >"$file.log" 2>&1
    local annotated ours raw
    annotated=$(callgrind_annotate --inclusive=yes "$file" | tr -d ,)
    ours=$(awk '/pyramidEngineSteps/ { printf "%.0f", $1 / 100; exit }' <<<"$annotated")
    raw=$(awk '/pyramidRawSteps/ { printf "%.0f", $1 / 100; exit }' <<<"$annotated")
    say "ours (engine, events on)    $ours"
    say "raw Box2D (same process)    $raw   ratio $(ratio "$ours" "$raw")"
    local mode a b peer
    for mode in walk callbacks none; do
        # The same start-up and settling, 100 and 900 counted steps: the
        # difference is 800 steps, long enough that where Lua's collector
        # happens to run moves it by well under 1%.
        a=$(instructions "love-$mode-100" love "$peers/physics" "$mode" 600 100)
        b=$(instructions "love-$mode-900" love "$peers/physics" "$mode" 600 900)
        peer=$(( (b - a) / 800 ))
        say "LÖVE $mode    $peer   ours/peer $(ratio "$ours" "$peer")"
    done
    say "== physics step, wall (us per step, best of $rounds rounds)"
    local oursWall="" rawWall="" walkWall="" callbacksWall="" line
    for _ in $(seq "$rounds"); do
        line=$("$bench" --benchmark_filter=PhysicsStepPyramidAgainstBox2D 2>/dev/null | grep '^pyramid:' | tail -1)
        oursWall+=" $(sed -E 's/.*engine ([0-9.]+) us\/step.*/\1/' <<<"$line")"
        rawWall+=" $(sed -E 's/.*Box2D ([0-9.]+) us\/step.*/\1/' <<<"$line")"
        walkWall+=" $(love "$peers/physics" walk 600 1000 | sed -nE 's/.*, ([0-9.]+) us\/step.*/\1/p')"
        callbacksWall+=" $(love "$peers/physics" callbacks 600 1000 | sed -nE 's/.*, ([0-9.]+) us\/step.*/\1/p')"
    done
    ours=$(least <<<"$oursWall")
    say "ours $ours, raw Box2D $(least <<<"$rawWall"), LÖVE walk $(least <<<"$walkWall") (ours/peer $(ratio "$ours" "$(least <<<"$walkWall")")), LÖVE callbacks $(least <<<"$callbacksWall") (ours/peer $(ratio "$ours" "$(least <<<"$callbacksWall")"))"
}

startup() {
    say "== start-up to the end of the first frame"
    local ours=(bash -c "cd '$game' && exec ./bramblekeep --frames 1")
    local sprite=(love "$peers/first-frame" sprite) empty=(love "$peers/first-frame" empty)
    # Untimed runs fill the shader cache: Mesa writes it from a thread, so
    # a run that ends at once may leave part of it unwritten.
    local _ o s e
    for _ in 1 2 3; do
        "${ours[@]}" >/dev/null 2>&1
        "${sprite[@]}" >/dev/null 2>&1
        "${empty[@]}" >/dev/null 2>&1
    done
    # Under valgrind the processor reports other features, which are in
    # the cache's keys: counted runs of each fill the cache for the next.
    # Three, as the untimed ones: a program read back from Mesa's cache
    # asks llvmpipe for some programs under new keys, and ours stops
    # adding to the cache only on its third start (LÖVE on its first).
    for _ in 1 2 3; do
        (cd "$game" && instructions ours-first-frame-fill ./bramblekeep --frames 1) >/dev/null
        instructions love-first-frame-sprite-fill "${sprite[@]}" >/dev/null
        instructions love-first-frame-empty-fill "${empty[@]}" >/dev/null
    done
    o=$( (cd "$game" && instructions ours-first-frame ./bramblekeep --frames 1) )
    s=$(instructions love-first-frame-sprite "${sprite[@]}")
    e=$(instructions love-first-frame-empty "${empty[@]}")
    say "instructions, shader cache kept: ours $o, LÖVE one sprite $s (ratio $(ratio "$o" "$s")), LÖVE empty $e (ratio $(ratio "$o" "$e"))"
    # As on a machine's first start: every shader compiled.
    o=$( (cd "$game" && MESA_SHADER_CACHE_DISABLE=true instructions ours-first-frame-cold ./bramblekeep --frames 1) )
    s=$(MESA_SHADER_CACHE_DISABLE=true instructions love-first-frame-sprite-cold "${sprite[@]}")
    e=$(MESA_SHADER_CACHE_DISABLE=true instructions love-first-frame-empty-cold "${empty[@]}")
    say "instructions, no shader cache: ours $o, LÖVE one sprite $s (ratio $(ratio "$o" "$s")), LÖVE empty $e (ratio $(ratio "$o" "$e"))"
    local ow="" sw="" ew=""
    for _ in $(seq 10); do
        ow+=" $(wall "${ours[@]}")"
        sw+=" $(wall "${sprite[@]}")"
        ew+=" $(wall "${empty[@]}")"
    done
    o=$(least <<<"$ow")
    s=$(least <<<"$sw")
    e=$(least <<<"$ew")
    say "wall ms (best of 10): ours $o, LÖVE one sprite $s (ratio $(ratio "$o" "$s")), LÖVE empty $e (ratio $(ratio "$o" "$e"))"
}

sprites() {
    say "== bunny mark, ms per frame (best of $rounds rounds)"
    local n frames ours peer
    for n in 1000 5000 20000 50000; do
        frames=$(( 200000 / n > 30 ? 200000 / n : 30 ))
        ours=""
        peer=""
        for _ in $(seq "$rounds"); do
            ours+=" $("$bench" --benchmark_filter="BM_BunnyMark/$n/" 2>/dev/null | awk '/^BM_BunnyMark/ { print $2 }')"
            peer+=" $(love "$peers/bunnymark" "$n" "$frames" | sed -nE 's/.*: ([0-9.]+) ms\/frame.*/\1/p')"
        done
        ours=$(least <<<"$ours")
        peer=$(least <<<"$peer")
        say "$n sprites: ours $ours, LÖVE $peer, ratio $(ratio "$ours" "$peer")"
    done
}

say "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
parts=("$@")
[[ ${#parts[@]} -gt 0 ]] || parts=(physics startup sprites)
for part in "${parts[@]}"; do
    "$part"
done
say "# done $(date -u '+%H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
