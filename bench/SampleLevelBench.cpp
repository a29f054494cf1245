// The sample level played with the player walking right, in each physics
// mode: it walks, falls into the hazard, the scene reloads behind its fades
// and it walks again, so the steps cover actors, collisions, regions,
// scripts and scene switches together. Frames of one 10 ms step each on a
// hand-moved clock; reports the time per step and the allocations per step
// after a warm-up of 200 steps.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "framework/events/KeyboardEvent.h"
#include "support/AllocationCount.h"
#include "support/ScriptedBenchEngine.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>

namespace {

using namespace com::tessary;

constexpr int RIGHT_ARROW = 39;

void sampleLevelWalking(benchmark::State& state, int physicsMode) {
    bench::BenchGameFolder folder{"level"};
    folder.build(bench::BenchGameFolder::readText(bench::BenchGameFolder::sampleContent() / "game.json"),
                 bench::BenchGameFolder::sampleContent());
    bench::ScriptedBenchEngine run{folder.folder(), physicsMode, 0};
    auto& e = run.engine;
    if (!run.loaded(state, "the level did not load")) return;
    Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", RIGHT_ARROW, 0));

    // One step per frame: a little more than 10 ms each.
    auto frame = [&] {
        run.step();
    };
    for (int i = 0; i < 200; ++i) frame();

    constexpr int steps = 200;
    std::uint64_t allocations = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) frame();
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
    e = nullptr;
    Input::resetStatics();
}

void SampleLevelWalkingNormal(benchmark::State& state) { sampleLevelWalking(state, models::PhysicsMode::NORMAL_PHYSICS); }
void SampleLevelWalkingSimple(benchmark::State& state) { sampleLevelWalking(state, models::PhysicsMode::SIMPLE_PHYSICS); }

}  // namespace

BENCHMARK(SampleLevelWalkingNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(SampleLevelWalkingSimple)->Unit(benchmark::kMicrosecond);
