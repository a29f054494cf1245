// The Golden level select left running: its two sparkle timers add an
// actor every 1.2 s and every 1.9 s and the scene removes none, so after
// 30 simulated minutes about 2,400 sparkles are live. Reports the time per
// step and the live sparkle count after 1, 10 and 30 minutes (steps of
// 10 ms on a hand-moved clock); the step cost should grow only with the
// sparkle count.

#include "com/tessary/Engine.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneActor.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace com::tessary;

constexpr const char* GAME = R"({
  "config": {"stageWidth": 320, "stageHeight": 180, "initSceneID": 62},
  "behaviors": [{"id": 10062, "name": "Golden Level Select", "classname": "scripts.SceneEvents_62", "type": "scene"}],
  "sprites": [{"id": 100497, "name": "Sparkle", "animations": [{"id": 0, "name": "0", "frameWidth": 8, "frameHeight": 8},
                                                               {"id": 1, "name": "1", "frameWidth": 8, "frameHeight": 8}]}],
  "actorTypes": [{"id": 497, "name": "Sparkle", "sprite": 100497}],
  "scenes": [{"id": 62, "width": 320, "height": 180, "behaviors": [{"id": 10062}],
              "layers": [{"id": 1, "name": "Back", "order": 1}, {"id": 0, "name": "Front", "order": 0}]}]
})";

int liveSparkles() {
    using behavior::ScriptActors;
    rt::ArrayPtr list = ScriptActors::getActorsOfType(ScriptActors::getActorType(497));
    int live = 0;
    for (int i = 0; list && i < list->length(); ++i) {
        auto actor = list->get(i).as<engine::SceneActor>();
        if (actor && !actor->dead && !actor->recycled) ++live;
    }
    return live;
}

void GoldenSparklesResting(benchmark::State& state) {
    bench::BenchGameFolder folder{"sparkles"};
    folder.build(GAME, bench::BenchGameFolder::sampleContent());
    // The game runs in simple physics.
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::SIMPLE_PHYSICS};
    auto& e = run.engine;
    if (!run.loaded(state, "the level select did not load")) return;
    auto frame = [&] {
        run.step();
    };

    // Minutes of steps run before each sample; a sample is the mean of the
    // next 500 steps.
    constexpr int marks[] = {1, 10, 30};
    constexpr int sampleSteps = 500;
    for (auto _ : state) {
        long stepsDone = 0;
        for (int minutes : marks) {
            const long until = static_cast<long>(minutes) * 60 * 100;
            for (; stepsDone < until; ++stepsDone) frame();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < sampleSteps; ++i) frame();
            stepsDone += sampleSteps;
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            const std::string at = std::to_string(minutes) + "min";
            state.counters["us/step@" + at] = took.count() / sampleSteps;
            state.counters["sparkles@" + at] = liveSparkles();
        }
    }
    e = nullptr;
    Input::resetStatics();
}

}  // namespace

BENCHMARK(GoldenSparklesResting)->Iterations(1)->Unit(benchmark::kSecond);
