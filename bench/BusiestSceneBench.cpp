// The busiest scene of the game's pack, stepped and drawn headless: every
// scene of the game is loaded and left to run 3 s with no input, and the
// one holding the most live actors and scripts (behaviours of the actors
// and of the scene) is measured. Each frame is one 10 ms step and the
// drawing of the frame (the engine's refresh of its actors and the walk of
// the display tree into a draw list, as the GL renderer gets it). Reported
// per frame: the whole, the scripts (listener walks and timed tasks), the
// physics with the rest of the step, the drawing, and the heap allocations
// per frame after a warm-up of 300 frames, the step's and the drawing's
// apart. The sample level walking right
// is measured the same way in the same run. Goal: a quarter of the 15.4 ms
// frame (3.85 ms), scripts under a third of that, no allocation in a
// steady frame.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "engine/BenchGameFolder.h"
#include "framework/display/DisplayObject.h"
#include "framework/events/KeyboardEvent.h"
#include "framework/render/DisplayRenderer.h"
#include "framework/render/DrawList.h"
#include "runtime/ScriptClock.h"
#include "support/AllocationCount.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace com::tessary;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int LOOK_STEPS = 300, WARM_UP = 300, FRAMES = 200;
constexpr int RIGHT_ARROW = 39;

double ns(Clock::duration d) { return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()); }

// Live actors and scripts of the loaded scene.
int busyness(const Engine& e, int* actorsOut = nullptr, int* scriptsOut = nullptr) {
    int actors = 0, scripts = 0;
    if (e.allActors)
        for (const auto& a : e.allActors->values()) {
            auto actor = std::dynamic_pointer_cast<models::Actor>(a);
            if (!actor || !actor->isAlive()) continue;
            ++actors;
            if (actor->behaviors) scripts += static_cast<int>(actor->behaviors->behaviors.size());
        }
    if (auto scene = std::dynamic_pointer_cast<behavior::BehaviorManager>(e.behaviors))
        scripts += static_cast<int>(scene->behaviors.size());
    if (actorsOut) *actorsOut = actors;
    if (scriptsOut) *scriptsOut = scripts;
    return actors + scripts;
}

// The game's scenes, by id (the proving grounds lie elsewhere).
std::vector<int> gameScenes() {
    std::vector<int> ids;
    const fs::path root = fs::path(BK_SOURCE_DIR) / "content" / "game" / "scenes";
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        if (scene.is_object() && scene.contains("id")) ids.push_back(scene["id"].get<int>());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each engine reads the game's data anew: a model is made once from the
// data files, which it lets go of.
void freshGame() {
    Engine::engine = nullptr;
    models::GameModel::resetStatics();
    Data::resetStatics();
}

struct Busiest {
    int scene = -1, actors = 0, scripts = 0;
};

Busiest findBusiest(const fs::path& folder) {
    Busiest best;
    int most = -1;
    for (int id : gameScenes()) {
        freshGame();
        bench::ScriptedBenchEngine run{folder, {}, id};
        if (!run.engine->scene) continue;
        for (int i = 1; i <= LOOK_STEPS; ++i) {
            run.step();
            if (i % 50 != 0 || !run.engine->scene || run.engine->scene->ID != id) continue;
            int actors = 0, scripts = 0;
            if (const int b = busyness(*run.engine, &actors, &scripts); b > most) {
                most = b;
                best = {id, actors, scripts};
            }
        }
        run.engine = nullptr;
        Engine::engine = nullptr;
    }
    return best;
}

// Frames of one step and one drawing each, the step and the drawing timed
// apart; frames inside a scene transition are run whole and not counted.
void measure(benchmark::State& state, bench::ScriptedBenchEngine& run) {
    Engine& e = *run.engine;
    fw::DisplayRenderer renderer;
    fw::DrawList list;
    const auto root = engine::displayObjectOf(e.master);
    double now = 0;
    // Allocations in the step (scripts and physics) and in the drawing.
    std::uint64_t stepAllocations = 0, drawingAllocations = 0;
    auto frame = [&](double* step, double* scripts, double* drawing) -> bool {
        run.clock->now += Engine::STEP_SIZE;
        now = run.clock->now;
        if (e.leave || e.enter || !e.scene) {
            run.engine->acc = 0.5;
            run.engine->onUpdate();
            return false;
        }
        rt::ScriptClock::reset();
        const std::uint64_t a0 = bench::allocationCount();
        const auto t0 = Clock::now();
        e.acc = 0;
        e.update(Engine::STEP_SIZE);
        Input::update();
        const auto t1 = Clock::now();
        const std::uint64_t a1 = bench::allocationCount();
        const double stepScripts = static_cast<double>(rt::ScriptClock::nanoseconds());
        e.postUpdate(now);
        if (root) {
            list.clear();
            list.width = 1136;
            list.height = 640;
            renderer.build(*root, list);
        }
        const auto t2 = Clock::now();
        stepAllocations += a1 - a0;
        drawingAllocations += bench::allocationCount() - a1;
        const double allScripts = static_cast<double>(rt::ScriptClock::nanoseconds());
        *scripts += allScripts;
        *step += ns(t1 - t0) - stepScripts;
        *drawing += ns(t2 - t1) - (allScripts - stepScripts);
        return true;
    };
    rt::ScriptClock::enable(true);
    double step = 0, scripts = 0, drawing = 0;
    for (int i = 0; i < WARM_UP; ++i) frame(&step, &scripts, &drawing);
    step = scripts = drawing = 0;
    stepAllocations = drawingAllocations = 0;
    std::uint64_t allocations = 0;
    double counted = 0, skipped = 0;
    for (auto _ : state) {
        for (int i = 0; i < FRAMES; ++i) {
            const std::uint64_t before = bench::allocationCount();
            if (frame(&step, &scripts, &drawing)) {
                allocations += bench::allocationCount() - before;
                ++counted;
            } else {
                ++skipped;
            }
        }
    }
    rt::ScriptClock::enable(false);
    const double per = counted > 0 ? 1e6 * counted : 1;
    state.counters["frame_ms"] = (step + scripts + drawing) / per;
    state.counters["scripts_ms"] = scripts / per;
    state.counters["physics_ms"] = step / per;
    state.counters["drawing_ms"] = drawing / per;
    state.counters["allocs/frame"] = counted > 0 ? static_cast<double>(allocations) / counted : 0;
    state.counters["allocs/frame step"] = counted > 0 ? static_cast<double>(stepAllocations) / counted : 0;
    state.counters["allocs/frame drawing"] = counted > 0 ? static_cast<double>(drawingAllocations) / counted : 0;
    state.counters["transition_frames"] = skipped;
    int actors = 0, scripts_ = 0;
    busyness(e, &actors, &scripts_);
    state.counters["actors"] = actors;
    state.counters["scripts"] = scripts_;
    state.counters["scene"] = e.scene ? e.scene->ID : -1;
}

void BusiestSceneFrame(benchmark::State& state) {
    bench::BenchGameFolder folder{"busiest"};
    folder.buildFile(fs::path(BK_SOURCE_DIR) / "content" / "game" / "game.json");
    const Busiest busiest = findBusiest(folder.folder());
    if (busiest.scene < 0) {
        state.SkipWithError("no scene of the pack loaded");
        return;
    }
    std::printf("Busiest scene: %d (%d actors, %d scripts after %d steps)\n", busiest.scene, busiest.actors, busiest.scripts, LOOK_STEPS);
    freshGame();
    bench::ScriptedBenchEngine run{folder.folder(), {}, busiest.scene};
    if (!run.loaded(state, "the busiest scene did not load")) return;
    measure(state, run);
    run.engine = nullptr;
    Input::resetStatics();
}

void SampleLevelFrame(benchmark::State& state) {
    bench::BenchGameFolder folder{"sample-frame"};
    folder.build(bench::BenchGameFolder::readText(bench::BenchGameFolder::sampleContent() / "game.json"),
                 bench::BenchGameFolder::sampleContent());
    bench::ScriptedBenchEngine run{folder.folder(), {}, 0};
    if (!run.loaded(state, "the sample level did not load")) return;
    Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", RIGHT_ARROW, 0));
    measure(state, run);
    run.engine = nullptr;
    Input::resetStatics();
}

}  // namespace

BENCHMARK(BusiestSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SampleLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
