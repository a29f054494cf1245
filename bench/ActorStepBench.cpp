// The engine stepped with N real actors of the sample game's types (player,
// platform, spikes) spread over the sample's plain scene, half of them on
// screen, in each physics mode: normal (Box2D bodies), simple (the game run
// without physics) and minimal (the same types made minimal). Each actor
// moves and turns a little, so every step moves it. Reports the time per
// step and the allocations per step after a warm-up of 100 steps.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "engine/BenchGameFolder.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "framework/tween/Actuate.h"
#include "runtime/Trace.h"
#include "support/AllocationCount.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace com::tessary;
namespace fs = std::filesystem;

// Scene ID given to the engine as its first scene and again to switchScene, so both must name the
// same scene.
constexpr int PLAIN = 1;
constexpr int NORMAL = 0, SIMPLE = 1, MINIMAL = 2;
// The sample's actor types.
constexpr int TYPES[] = {10, 14, 15};

// Owns one loaded game for a single run. The folder is declared before the engine, so it exists
// before the constructor body runs and outlives the engine on the way out.
struct SampleGame {
    explicit SampleGame(int mode) {
        gameFolder.build(bench::BenchGameFolder::readText(bench::BenchGameFolder::sampleContent() / "game.json"),
                   bench::BenchGameFolder::sampleContent());
        Config::initSceneID = PLAIN;
        // Minimal starts as simple here, since the config only tells normal from the rest; the
        // loop over TYPES then sets it on each type.
        Config::physicsMode = mode == NORMAL ? models::PhysicsMode::NORMAL_PHYSICS : models::PhysicsMode::SIMPLE_PHYSICS;
        engine::EngineServices s = bench::benchServices();
        s.content = std::make_shared<engine::DataGameContent>();
        s.display = std::make_shared<engine::FrameworkDisplayFactory>();
        s.actors = std::make_shared<models::ActorMaker>();
        e = Engine::create(std::make_shared<bench::BenchRoot>(), s);
        // With no transitions passed, the leave is deactivated and the scene entered by hand, so
        // it is ready without stepping the engine through a change of scene.
        e->switchScene(PLAIN, nullptr, nullptr);
        e->leave->deactivate();
        e->enterScene();
        // Done before stepActors makes its actors, which are created from these types.
        if (mode == MINIMAL)
            for (int id : TYPES)
                if (auto type = std::dynamic_pointer_cast<models::actor::ActorType>(s.content->resource(id)))
                    type->physicsMode = models::PhysicsMode::MINIMAL_PHYSICS;
    }
    ~SampleGame() { e = nullptr; }
    bench::BenchGameFolder gameFolder{"actor"};
    std::shared_ptr<Engine> e;
};

void stepActors(benchmark::State& state, int mode) {
    const int count = static_cast<int>(state.range(0));
    SampleGame game(mode);
    Engine& e = *game.e;
    // Checked before the layer's ID is read, as the actors below need both.
    if (!e.scene || !e.topLayer) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const int layer = e.topLayer->getLayerID();
    // Types repeat every 3 actors and sides every 2, so any 6 in a row put each type once on
    // either side.
    for (int i = 0; i < count; ++i) {
        auto type = std::dynamic_pointer_cast<models::actor::ActorType>(e.services().content->resource(TYPES[i % 3]));
        // Half on the screen (1136 x 640 at the origin), half to its right.
        const double x = (i % 2 ? 1200 : 0) + (i * 37) % 1100;
        // For i = 31, x is 1200 + 1147 % 1100 = 1247 and y is 1643 % 560 = 523.
        const double y = (i * 53) % 560;
        // A resource that is no actor type gives a null actor too, so one check covers both
        // failures.
        Engine::ActorPtr actor = type ? e.createActorOfType(type, x, y, layer) : nullptr;
        if (!actor) {
            state.SkipWithError("no actor was made");
            return;
        }
        // Without this, gravity would add a fall to the small set motion.
        actor->setIgnoreGravity(true);
        actor->alwaysSimulate = false;
        // Even actors head left and odd ones right, so the half beyond the screen's right edge
        // moves away from it.
        if (auto* a = dynamic_cast<models::Actor*>(actor.get())) {
            a->setXVelocity(i % 2 ? 0.5 : -0.5);
            a->setAngularVelocity(0.01);
        }
    }
    // Run outside the timed loop, so first-time allocations stay out of the figures.
    for (int i = 0; i < 100; ++i) e.update(Engine::STEP_SIZE);

    constexpr int steps = 200;
    std::uint64_t allocations = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        // The counter only gives a running total, hence the difference around the steps.
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) e.update(Engine::STEP_SIZE);
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    // Counts the engine's whole table, including whatever the scene itself placed there.
    state.counters["actors"] = e.allActors ? e.allActors->size() : 0;
    // The inverted rate gives seconds per step: an iteration of 40 ms shows as 0.2 ms.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    // Over 3 iterations, 600 allocations in 600 steps give 1.
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
}

void ActorStepNormal(benchmark::State& state) { stepActors(state, NORMAL); }
void ActorStepSimple(benchmark::State& state) { stepActors(state, SIMPLE); }
void ActorStepMinimal(benchmark::State& state) { stepActors(state, MINIMAL); }

}  // namespace

// The same three sizes in each mode let growth be compared across modes.
BENCHMARK(ActorStepNormal)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ActorStepSimple)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ActorStepMinimal)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
