// Time per engine step with 1,000 actors (a third of them on screen), a
// handful of update listeners and timers, four layers and a screen shake.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "engine/BenchActor.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "runtime/Array.h"
#include "runtime/Function.h"

#include "support/WallRate.h"

#include <benchmark/benchmark.h>

using com::tessary::Engine;

namespace {

std::shared_ptr<Engine> makeEngine() {
    Engine::resetStatics();
    com::tessary::engine::EngineServices s = bench::benchServices();
    auto e = Engine::create(std::make_shared<bench::BenchRoot>(), s);
    // The actors stand in rows of 30, 130 apart across and 60 apart down: index 999 lands in
    // column 9 of row 33, at 1170, 1980. The map key equals the actor's own id, which starts at 1.
    for (int i = 0; i < 1000; ++i) e->allActors->set(i + 1, std::make_shared<bench::BenchActor>(i + 1, (i % 30) * 130.0, (i / 30) * 60.0));
    for (int i = 0; i < 4; ++i) e->layers->set(i, std::make_shared<bench::BenchNode>());
    for (int i = 0; i < 10; ++i) e->whenUpdatedListeners->push(rt::makeClosure("u", 2, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); }));
    // The times run from 10 to 200 in tens, so the tasks are not all given the same one.
    for (int i = 0; i < 20; ++i)
        e->addTask(std::make_shared<com::tessary::behavior::TimedTask>(
            rt::makeClosure("t", 1, [](std::vector<rt::Dynamic>&) { return rt::Dynamic(); }), 10 * (i + 1), true, nullptr));
    return e;
}

void EngineStep1000Actors(benchmark::State& state) {
    auto e = makeEngine();
    constexpr int steps = 10000;
    const bench::WallRate wall;
    for (auto _ : state) {
        for (int i = 0; i < steps; ++i) {
            // This starts 20 shakes in the 10,000 steps, while the camera target runs from x 600
            // to 2599 and jumps back every 2,000 steps.
            if (i % 500 == 0) e->shakeScreen(0.05, 0.5);
            e->moveCamera(600 + (i % 2000), 400);
            e->update(Engine::STEP_SIZE);
        }
        // Called once per iteration, so its cost is spread over all the steps in the reported
        // time.
        e->postUpdate(0);
    }
    // The counter is scaled by the iterations and inverted, which gives the time of one step.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    e.reset();
    Engine::resetStatics();
}

}  // namespace

BENCHMARK(EngineStep1000Actors)->Unit(benchmark::kMillisecond);
