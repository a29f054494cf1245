// The effect actors in steady use on a 320 x 180 scene:
// 1,000 rising particles (828), each re-created at the bottom once it has
// recycled itself above the top, with a burst of 40 confetti pieces
// (1318) every second; and the falling debris (1028, 1030, 1046, 1048)
// dropped four at a time every 500 ms, as the shower before the final
// boss and the rain after it drop them, each piece recycling itself below
// the view. Both run as in the game: simple physics and the game's view,
// the debris types carrying "Always Simulate" as the game's pack has them.
// Time and allocations per step after a warm-up: a steady state allocates
// only for creations and reuses.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "scripts/ending/DebrisDrop.h"
#include "support/AllocationCount.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace com::tessary;
using behavior::ScriptActors;

std::string description() {
    std::string behaviours, types;
    auto add = [&](int id, const std::string& attribute, bool alwaysSimulated = false) {
        behaviours += std::string(behaviours.empty() ? "" : ",") + R"({"id": )" + std::to_string(20000 + id) +
                      R"(, "name": "ActorEvents_)" + std::to_string(id) + R"(", "classname": "scripts.ActorEvents_)" + std::to_string(id) +
                      R"(", "type": "actor", "attributes": [)" + attribute + "]}";
        types += std::string(types.empty() ? "" : ",") + R"({"id": )" + std::to_string(id) + R"(, "name": "T)" + std::to_string(id) +
                 R"(", "sprite": 1, "groupID": 6, "ignoreGravity": true, "eventSnippetID": )" + std::to_string(20000 + id) +
                 (alwaysSimulated ? R"(, "behaviors": [{"id": 123, "enabled": true}])" : "") + "}";
    };
    add(828, R"({"id": 1, "name": "_AnimNumber", "fullname": "Anim Number", "type": "number", "defaultValue": 0})");
    add(1318, R"({"id": 1, "name": "_Animation", "fullname": "Animation", "type": "number", "defaultValue": 0})");
    for (int id : {1028, 1030, 1046, 1048}) add(id, "", true);
    behaviours += R"(,{"id": 123, "name": "Always Simulate", "classname": "scripts.Design_123_123_AlwaysSimulate", "type": "actor", "attributes": [
      {"id": 1, "name": "_ContinuousCollision", "fullname": "Continuous Collision?", "type": "boolean", "defaultValue": false}]})";
    return R"({
      "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 0},
      "groups": [{"id": 6, "name": "Effects"}],
      "behaviors": [)" +
           behaviours + R"(],
      "sprites": [{"id": 1, "name": "Bit", "animations": [{"id": 0, "name": "1", "frameWidth": 4, "frameHeight": 4},
        {"id": 1, "name": "2", "frameWidth": 4, "frameHeight": 4}, {"id": 2, "name": "3", "frameWidth": 4, "frameHeight": 4}]}],
      "actorTypes": [)" +
           types + R"(],
      "scenes": [{"id": 0, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}]}]})";
}

struct Run {
    // Simple physics, as the game's configuration has it, and the game's
    // 320 x 180 view (the confetti leave at its bottom), rather than the
    // bench's large root.
    Run() : scripted{built(folder), std::optional<int>(models::PhysicsMode::SIMPLE_PHYSICS), {}, true} {}

    bench::BenchGameFolder folder{"effects"};
    bench::ScriptedBenchEngine scripted;
    std::shared_ptr<Engine>& engine = scripted.engine;

    ~Run() {
        engine = nullptr;
        Input::resetStatics();
    }
    // The game is built before the engine starts on it.
    static std::filesystem::path built(bench::BenchGameFolder& f) {
        f.build(description(), f.folder());
        return f.folder();
    }
    void frame() { scripted.step(); }
    static int live(int type) {
        rt::ArrayPtr all = ScriptActors::getActorsOfType(ScriptActors::getActorType(type));
        int n = 0;
        for (int i = 0; all && i < all->length(); ++i) {
            auto a = all->get(i).as<models::Actor>();
            n += a && a->isAlive();
        }
        return n;
    }
};

// Runs `perStep` after each step; reports time, allocations and actors made.
void measure(benchmark::State& state, Run& run, const std::function<void(int step)>& perStep, int warmUp, int steps) {
    int step = 0;
    for (int i = 0; i < warmUp; ++i, ++step) {
        run.frame();
        perStep(step);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i, ++step) {
            run.frame();
            perStep(step);
        }
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
}

void RisingParticlesAndConfetti(benchmark::State& state) {
    Run run;
    if (!run.engine->scene) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const auto rising = ScriptActors::getActorType(828), confetti = ScriptActors::getActorType(1318);
    int made = 0;
    auto perStep = [&](int step) {
        for (int missing = 1000 - Run::live(828); missing > 0; --missing, ++made)
            ScriptActors::createRecycledActor(rising, (made * 37) % 316, 176 - (made % 7) * 20, 0);
        if (step % 100 == 0)
            for (int i = 0; i < 40; ++i) ScriptActors::createRecycledActor(confetti, (i * 8) % 320, -4, 0);
    };
    measure(state, run, perStep, 2000, 3000);
    state.counters["rising live"] = Run::live(828);
    state.counters["confetti live"] = Run::live(1318);
}

void FallingDebris(benchmark::State& state) {
    Run run;
    if (!run.engine->scene) {
        state.SkipWithError("the scene did not load");
        return;
    }
    measure(state, run, [](int step) {
        if (step % 50 == 0) scripts::ending::DebrisDrop::dropFour();
    }, 2000, 3000);
    int live = 0, held = 0;
    for (int t : {1028, 1030, 1046, 1048}) {
        live += Run::live(t);
        held += ScriptActors::getActorsOfType(ScriptActors::getActorType(t))->length();
    }
    state.counters["debris live"] = live;
    // Live and pooled: flat once the pool is warm.
    state.counters["debris held"] = held;
}

}  // namespace

BENCHMARK(RisingParticlesAndConfetti)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FallingDebris)->Iterations(1)->Unit(benchmark::kMillisecond);
