// The last Sand level's rockfall left running for 10 minutes of game time:
// a pair of rideable rocks a second, each caught by a strip below and
// turned into a sinking rock that goes once below the scene. Reports the
// time per step and the rock actors the engine holds (live and pooled)
// after 1, 5 and 10 minutes; the pool should keep the count flat.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace com::tessary;


struct Held {
    int all = 0;
    int live = 0;
};

Held rocksHeld() {
    using behavior::ScriptActors;
    Held held;
    for (int type : {1234, 1247}) {
        rt::ArrayPtr list = ScriptActors::getActorsOfType(ScriptActors::getActorType(type));
        for (int i = 0; list && i < list->length(); ++i) {
            auto actor = list->get(i).as<engine::SceneActor>();
            if (!actor) continue;
            ++held.all;
            if (!actor->dead && !actor->recycled) ++held.live;
        }
    }
    return held;
}

void RockfallRunning(benchmark::State& state) {
    // The pack's own last Sand level, its catch strips under the columns.
    bench::BenchGameFolder folder{"rockfall"};
    folder.buildFile(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / "game.json");
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::SIMPLE_PHYSICS, 103};
    auto& e = run.engine;
    if (!run.loaded(state, "the rockfall scene did not load")) return;
    auto frame = [&] {
        run.step();
    };

    constexpr int marks[] = {1, 5, 10};
    constexpr int sampleSteps = 500;
    for (auto _ : state) {
        long stepsDone = 0;
        for (int minutes : marks) {
            const long until = static_cast<long>(minutes) * 60 * 100 - sampleSteps;
            for (; stepsDone < until; ++stepsDone) frame();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < sampleSteps; ++i) frame();
            stepsDone += sampleSteps;
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            const std::string at = std::to_string(minutes) + "min";
            const Held held = rocksHeld();
            state.counters["us/step@" + at] = took.count() / sampleSteps;
            state.counters["rocks@" + at] = held.all;
            state.counters["live@" + at] = held.live;
        }
    }
    e = nullptr;
    Input::resetStatics();
}

}  // namespace

BENCHMARK(RockfallRunning)->Iterations(1)->Unit(benchmark::kSecond);
