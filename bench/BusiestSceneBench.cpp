// The busiest scene of the game's pack, stepped and drawn headless: every
// scene of the game is loaded and left to run 3 s with no input, and the
// one holding the most live actors and scripts (behaviours of the actors
// and of the scene) is measured. Each frame is one 10 ms step and the
// drawing of the frame (the engine's refresh of its actors and the walk of
// the display tree into a draw list, as the GL renderer gets it). Reported
// per frame: the whole, the scripts (listener walks and timed tasks), the
// physics with the rest of the step, and the drawing, over every frame
// after the warm-up but the transition frames.
// The warm-up lasts until the actor pools stopped growing: QUIET frames
// passed since a frame made a new actor. After it every allocation falls
// in one figure: per steady frame (allocs/frame, split as the time), in
// the frames where the level still made a brand-new actor, its pool empty
// (new_actors, new_actor_frames, and their new_actor_allocs in all), or in
// transition frames (transition_allocs).
// The sample level walking right is measured the same way in the same run.
// Goal: a quarter of the 15.4 ms frame (3.85 ms), scripts under a third of
// that, no allocation in a steady frame.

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
#include <cstdint>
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

constexpr int LOOK_STEPS = 300, FRAMES = 200;
// WARM_UP frames, and on until QUIET frames passed since the last one that
// made a new actor; MOST_WARM_UP frames at most.
constexpr int WARM_UP = 300, QUIET = 3000, MOST_WARM_UP = 60000;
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
// apart; frames inside a scene transition are run whole and not timed. The
// heap allocations are split the same way as the time.
struct Phases {
    double step = 0, scripts = 0, drawing = 0;
    std::uint64_t stepAllocs = 0, scriptAllocs = 0, drawingAllocs = 0;
    Phases& operator+=(const Phases& o) {
        step += o.step;
        scripts += o.scripts;
        drawing += o.drawing;
        stepAllocs += o.stepAllocs;
        scriptAllocs += o.scriptAllocs;
        drawingAllocs += o.drawingAllocs;
        return *this;
    }
    std::uint64_t allocs() const { return stepAllocs + scriptAllocs + drawingAllocs; }
};

// The frames after warm-up by kind: steady ones, ones in which the level
// made a brand-new actor (its pool empty: it and what grows with it
// allocate), and transition frames, whose allocations are counted whole.
struct Frames {
    Phases steady, growth;
    double steadyFrames = 0, growthFrames = 0, transitionFrames = 0;
    std::uint64_t newActors = 0, transitionAllocs = 0;
};

void measure(benchmark::State& state, bench::ScriptedBenchEngine& run) {
    Engine& e = *run.engine;
    fw::DisplayRenderer renderer;
    fw::DrawList list;
    const auto root = engine::displayObjectOf(e.master);
    double now = 0;
    // Runs one frame into `f`; false for a transition frame.
    auto frame = [&](Phases& f) -> bool {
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
        const std::uint64_t stepScriptAllocs = rt::ScriptClock::counted();
        e.postUpdate(now);
        if (root) {
            list.clear();
            list.width = 1136;
            list.height = 640;
            renderer.build(*root, list);
        }
        const auto t2 = Clock::now();
        const std::uint64_t a2 = bench::allocationCount();
        const double allScripts = static_cast<double>(rt::ScriptClock::nanoseconds());
        const std::uint64_t allScriptAllocs = rt::ScriptClock::counted();
        f.scripts += allScripts;
        f.step += ns(t1 - t0) - stepScripts;
        f.drawing += ns(t2 - t1) - (allScripts - stepScripts);
        f.scriptAllocs += allScriptAllocs;
        f.stepAllocs += (a1 - a0) - stepScriptAllocs;
        f.drawingAllocs += (a2 - a1) - (allScriptAllocs - stepScriptAllocs);
        return true;
    };
    // A fresh actor takes the next ID; a reused one keeps its own.
    auto runSorted = [&](Frames& into) {
        const int lastID = e.nextID;
        const std::uint64_t a0 = bench::allocationCount();
        Phases f;
        if (!frame(f)) {
            ++into.transitionFrames;
            into.transitionAllocs += bench::allocationCount() - a0;
            return false;
        }
        const bool grew = e.nextID > lastID;
        (grew ? into.growth : into.steady) += f;
        ++(grew ? into.growthFrames : into.steadyFrames);
        if (grew) into.newActors += static_cast<std::uint64_t>(e.nextID - lastID);
        return grew;
    };
    rt::ScriptClock::enable(true);
    rt::ScriptClock::countWith(&bench::allocationCount);
    // Warm-up: until the pools stopped growing for QUIET frames in a row.
    Frames warm;
    int warmUp = 0;
    for (int lastGrowth = -QUIET; warmUp < MOST_WARM_UP && (warmUp < WARM_UP || warmUp - lastGrowth < QUIET); ++warmUp)
        if (runSorted(warm)) lastGrowth = warmUp;
    Frames after;
    for (auto _ : state)
        for (int i = 0; i < FRAMES; ++i) runSorted(after);
    rt::ScriptClock::countWith(nullptr);
    rt::ScriptClock::enable(false);
    const Phases& p = after.steady;
    Phases all = after.steady;
    all += after.growth;
    const double timed = std::max(1.0, after.steadyFrames + after.growthFrames);
    const double steady = std::max(1.0, after.steadyFrames);
    state.counters["frame_ms"] = (all.step + all.scripts + all.drawing) / (1e6 * timed);
    state.counters["scripts_ms"] = all.scripts / (1e6 * timed);
    state.counters["physics_ms"] = all.step / (1e6 * timed);
    state.counters["drawing_ms"] = all.drawing / (1e6 * timed);
    state.counters["allocs/frame"] = static_cast<double>(p.allocs()) / steady;
    state.counters["script_allocs"] = static_cast<double>(p.scriptAllocs) / steady;
    state.counters["physics_allocs"] = static_cast<double>(p.stepAllocs) / steady;
    state.counters["drawing_allocs"] = static_cast<double>(p.drawingAllocs) / steady;
    state.counters["warm_up_frames"] = warmUp;
    state.counters["warm_up_new_actors"] = static_cast<double>(warm.newActors);
    state.counters["new_actors"] = static_cast<double>(after.newActors);
    state.counters["new_actor_frames"] = after.growthFrames;
    state.counters["new_actor_allocs"] = static_cast<double>(after.growth.allocs());
    state.counters["transition_frames"] = after.transitionFrames;
    state.counters["transition_allocs"] = static_cast<double>(after.transitionAllocs);
    int actors = 0, scripts = 0;
    busyness(e, &actors, &scripts);
    state.counters["actors"] = actors;
    state.counters["scripts"] = scripts;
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
