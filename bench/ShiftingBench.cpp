// The first fire level's cycle over 100 shifting actors of each of its two
// types, with four cycles overlapping (the scene's own and three more
// "Shift"s shouted in its first second), for 10 minutes of engine steps
// after a warm-up. Time per step, and the engine's pending task count at
// the end and at its most: each cycle holds a fixed number of timers, so
// the count stays bounded however long the scene runs.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

using namespace com::tessary;
using nlohmann::json;

constexpr int EACH = 100, CYCLES = 4;

std::string description() {
    json actors = json::array();
    int aid = 1;
    for (int type : {787, 789})
        for (int i = 0; i < EACH; ++i)
            actors.push_back({{"aid", aid++}, {"type", type}, {"layer", 0}, {"x", (i % 20) * 32}, {"y", (type == 787 ? 0 : 200) + (i / 20) * 20}});
    json animations = json::array();
    int id = 0;
    for (const char* name : {"Idle", "Grow", "Burn", "Out"})
        animations.push_back({{"id", id++}, {"name", name}, {"frameWidth", 32}, {"frameHeight", 16}, {"durations", {100}}});
    json game = {
        {"config", {{"stageWidth", 640}, {"stageHeight", 480}}},
        {"sounds", {{{"id", 786}, {"name", "Flame"}, {"tone", {{"wave", "sine"}, {"frequency", 200}, {"seconds", 0.05}}}}}},
        {"behaviors", {{{"id", 10045}, {"name", "SceneEvents_45"}, {"classname", "scripts.SceneEvents_45"}, {"type", "scene"}}}},
        {"sprites", {{{"id", 1}, {"name", "Fire Shift"}, {"animations", animations}}}},
        {"actorTypes", {{{"id", 787}, {"name", "Fire Shift 787"}, {"sprite", 1}, {"bodyType", 1}, {"ignoreGravity", true}},
                        {{"id", 789}, {"name", "Fire Shift 789"}, {"sprite", 1}, {"bodyType", 1}, {"ignoreGravity", true}}}},
        {"scenes", {{{"id", 45}, {"name", "Fire 1"}, {"width", 640}, {"height", 480}, {"gravityY", 0},
                     {"eventSnippetID", 10045},
                     {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}}, {"actors", actors}}}}};
    return game.dump();
}

void ShiftingCycles(benchmark::State& state) {
    bench::BenchGameFolder folder{"shifting"};
    folder.build(description(), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::SIMPLE_PHYSICS, 45};
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    std::size_t most = 0;
    auto frame = [&] {
        run.step();
        most = std::max(most, e->tasks.size());
    };
    // Three more cycles, a quarter of a second apart.
    for (int i = 0; i < 100; ++i) {
        if (i % 25 == 0 && i / 25 < CYCLES - 1) behavior::Script::shoutToScene("_customEvent_Shift", rt::Array::make());
        frame();
    }
    for (int i = 0; i < 1000; ++i) frame();
    const std::size_t warmed = e->tasks.size();

    constexpr int steps = 60000;  // 10 minutes
    for (auto _ : state)
        for (int i = 0; i < steps; ++i) frame();
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tasks after warm-up"] = static_cast<double>(warmed);
    state.counters["tasks at the end"] = static_cast<double>(e->tasks.size());
    state.counters["tasks at most"] = static_cast<double>(most);
    e = nullptr;
    Input::resetStatics();
}

}  // namespace

BENCHMARK(ShiftingCycles)->Unit(benchmark::kMillisecond)->Iterations(1);
