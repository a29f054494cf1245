// The physics step against its floor: the engine steps a 20-row pyramid of
// 210 box actors (normal physics, the engine's iterations, contact
// bookkeeping and collision records on) on a static terrain of 2,000 box
// fixtures, and plain Box2D steps the same world beside it. Both times per
// step are reported with their ratio, once the pyramid has settled.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/box2d/GroupContactFilter.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Terrain.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "support/AllocationCount.h"
#include "runtime/Array.h"
#include "runtime/Function.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

using com::tessary::Engine;
using com::tessary::models::Actor;

namespace {

// Rows of 20, 19 and so on down to 1 box give 20 * 21 / 2 = 210.
constexpr int ROWS = 20;
// terrainCells() lays these in rows of 100, so a count that is no multiple of 100 leaves the last
// row short.
constexpr int TERRAIN_BOXES = 2000;
// Metres: boxes of 1 m, terrain cells of 0.5 m laid in a 100 x 20 block
// whose top is y = 0.
constexpr float BOX_HALF = 0.5f;
constexpr float CELL_HALF = 0.25f;
constexpr int SETTLE_STEPS = 600;
constexpr int TIMED_STEPS = 1000;

// Box centres in metres, bottom row first and top box last; the closing printf relies on that
// order. Gravity is +10, so y grows downwards and higher rows have smaller y. Row 0 runs from x
// -9.5 to 9.5 at y -0.5; row 19 is the single box at (0, -19.5).
std::vector<b2Vec2> pyramid() {
    std::vector<b2Vec2> at;
    for (int row = 0; row < ROWS; ++row)
        for (int i = 0; i < ROWS - row; ++i)
            at.emplace_back(-ROWS * BOX_HALF + BOX_HALF + row * BOX_HALF + i * 2 * BOX_HALF, -BOX_HALF - row * 2 * BOX_HALF);
    return at;
}

std::vector<std::shared_ptr<b2Shape>> terrainCells() {
    std::vector<std::shared_ptr<b2Shape>> cells;
    for (int i = 0; i < TERRAIN_BOXES; ++i) {
        auto cell = std::make_shared<b2PolygonShape>();
        const int column = i % 100;
        const int row = i / 100;
        // The first cell is centred at (-24.75, 0.25) and the last, column 99 of row 19, at
        // (24.75, 9.75). The block thus spans x -25 to 25 and y 0 to 10, wider than the pyramid's
        // 20 m base.
        cell->SetAsBox(CELL_HALF, CELL_HALF, b2Vec2(-25 + CELL_HALF + column * 2 * CELL_HALF, CELL_HALF + row * 2 * CELL_HALF), 0);
        cells.push_back(cell);
    }
    return cells;
}

// Mean wall time of one call over a batch. Both sides go through the same std::function call, so
// its cost weighs on each.
double secondsPerStep(const std::function<void()>& step, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// The engine's side: real actors, terrain and contact listener on an
// engine of bench neighbours.
struct EngineSide {
    // The statics are reset and the game model put in place before the engine is created, so
    // nothing left by an earlier benchmark is picked up.
    EngineSide() {
        Engine::resetStatics();
        com::tessary::models::GameModel::instance = std::make_shared<com::tessary::models::GameModel>();
        auto services = bench::benchServices();
        services.actors = std::make_shared<com::tessary::models::ActorMaker>();
        engine = Engine::create(std::make_shared<bench::BenchRoot>(), services);
        Engine::engine = engine;
        auto physics = std::make_shared<com::tessary::engine::Box2DWorld>(b2Vec2(0, 10), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
        // A settled pile would otherwise fall asleep and the solver would skip it. These three
        // settings must match those in RawSide, or the ratio compares different work.
        physics->world().SetAllowSleeping(false);
        physics->world().SetContinuousPhysics(false);
        physics->world().SetWarmStarting(true);
        // The filter accepts any two groups, so the boxes meet each other and the terrain without
        // a table of colliding groups.
        physics->installContacts(std::make_unique<com::tessary::models::B2ContactListener>(),
                                 std::make_unique<com::tessary::engine::GroupContactFilter>([](int, int) { return true; }));
        // The world is set before the terrain and the actors are created, since both are handed
        // this engine.
        engine->world = physics;
        terrain = com::tessary::models::Terrain::create(engine, 0, 0, terrainCells(), 1);
        int id = 1;
        for (const b2Vec2& p : pyramid()) {
            Actor::Args a;
            a.ID = id;
            a.groupID = 3;
            // pyramid() gives metres, while the actor's position and size are given in the
            // engine's scaled units; a box is one metre, that is physicsScale units, on a side.
            a.x = p.x * Engine::physicsScale;
            a.y = p.y * Engine::physicsScale;
            a.width = a.height = 2 * BOX_HALF * Engine::physicsScale;
            auto actor = Actor::create(engine, a);
            // The closure holds this, so an EngineSide must stay where it was built and outlive
            // its actors' use of the listener.
            actor->collisionListeners->push(rt::makeClosure("hit", 2, [this](std::vector<rt::Dynamic>&) {
                ++events;
                return rt::Dynamic();
            }));
            engine->allActors->set(id, actor);
            actors.push_back(actor);
            ++id;
        }
    }
    // The actors and the terrain are let go before the engine, and the statics are reset last, so
    // the next benchmark starts afresh.
    ~EngineSide() {
        actors.clear();
        terrain.reset();
        engine.reset();
        Engine::resetStatics();
        com::tessary::models::GameModel::resetStatics();
    }
    // One engine step, then the actors' collision stage, each timed.
    void step() {
        const auto a = std::chrono::steady_clock::now();
        engine->update(Engine::STEP_SIZE);
        const auto b = std::chrono::steady_clock::now();
        // The bench drives this stage itself after the update, which lets the two costs be told
        // apart.
        for (const auto& actor : actors) actor->handleCollisions();
        const auto c = std::chrono::steady_clock::now();
        updateTime += std::chrono::duration<double>(b - a).count();
        handlingTime += std::chrono::duration<double>(c - b).count();
        ++steps;
    }
    // Running sums in seconds. The benchmark zeroes them and the step count after settling, so
    // that their quotients cover the timed steps alone.
    double updateTime = 0, handlingTime = 0;
    long steps = 0;

    std::shared_ptr<Engine> engine;
    std::shared_ptr<com::tessary::models::Terrain> terrain;
    std::vector<std::shared_ptr<Actor>> actors;
    long events = 0;
};

// The same world in plain Box2D.
struct RawSide {
    RawSide() : world(b2Vec2(0, 10)) {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        world.SetWarmStarting(true);
        b2BodyDef groundDef;
        groundDef.type = b2_staticBody;
        b2Body* ground = world.CreateBody(&groundDef);
        for (const auto& cell : terrainCells()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the cells and the box below need to live only
            // until the call returns.
            fd.shape = cell.get();
            fd.friction = 1.0f;
            fd.density = 0.1f;
            ground->CreateFixture(&fd);
        }
        b2PolygonShape box;
        box.SetAsBox(BOX_HALF, BOX_HALF);
        for (const b2Vec2& p : pyramid()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            // The boxes can slide and fall but not turn.
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 1.0f;
            fd.density = 0.1f;
            body->CreateFixture(&fd);
        }
    }
    // 10 ms a step with 3 velocity and 3 position iterations.
    void step() { world.Step(0.01f, 3, 3); }
    // The least the engine's collision stage must do on top of the step:
    // the world manifold of every touching contact, once for each box on
    // it (the terrain makes no records).
    void manifolds() {
        b2WorldManifold m;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            // Box2D also lists contacts whose bounding boxes merely overlap.
            if (!c->IsTouching()) continue;
            // A contact between two boxes is computed twice, one between a box and the terrain
            // once, because the static side is skipped.
            for (b2Fixture* side : {c->GetFixtureA(), c->GetFixtureB()}) {
                if (side->GetBody()->GetType() != b2_dynamicBody) continue;
                c->GetWorldManifold(&m);
                // Nothing reads the manifold, so without this the compiler could drop the work
                // being timed.
                benchmark::DoNotOptimize(m);
            }
        }
    }
    b2World world;
};

void PhysicsStepPyramidAgainstBox2D(benchmark::State& state) {
    EngineSide engine;
    RawSide raw;
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        engine.step();
        raw.step();
    }
    // Allocations are counted over 100 further engine steps ahead of the timed loop, so its
    // std::function wrappers are not in the figure.
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (int i = 0; i < 100; ++i) engine.step();
    const double allocationsPerStep = static_cast<double>(bench::allocationCount() - allocationsBefore) / 100;
    engine.updateTime = engine.handlingTime = 0;
    engine.steps = 0;
    double engineTime = 0, rawTime = 0, manifoldTime = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Interleaved, so the machine's load falls on both alike.
        engineTime += secondsPerStep([&] { engine.step(); }, TIMED_STEPS);
        rawTime += secondsPerStep([&] { raw.step(); }, TIMED_STEPS);
        // This steps nothing: it walks the contacts left by the last raw step again and again.
        manifoldTime += secondsPerStep([&] { raw.manifolds(); }, TIMED_STEPS);
        ++rounds;
    }
    // Each round added a mean per step, so dividing by the rounds gives the mean of those means.
    engineTime /= rounds;
    rawTime /= rounds;
    manifoldTime /= rounds;
    state.counters["engine_us"] = engineTime * 1e6;
    state.counters["box2d_us"] = rawTime * 1e6;
    state.counters["ratio"] = engineTime / rawTime;
    // The ratio an engine would reach if it added only the manifolds to plain Box2D: with 100 us
    // for the step and 20 us for the manifolds it is 1.2.
    state.counters["floor_ratio"] = (rawTime + manifoldTime) / rawTime;
    // Includes contacts that are not touching, so it can exceed what the collision records
    // suggest.
    state.counters["contacts"] = engine.engine ? dynamic_cast<com::tessary::engine::Box2DWorld&>(*engine.engine->world).world().GetContactCount() : 0;
    // A snapshot after the last step, used as the figure per step because the pyramid has settled
    // by then.
    long records = 0;
    for (const auto& actor : engine.actors) records += actor->collisionsCount;
    state.counters["records"] = static_cast<double>(records);
    state.counters["allocs/step"] = allocationsPerStep;
    // Seconds summed over 3 rounds of 1,000 steps, divided by those 3,000 and turned into
    // microseconds.
    const double update = engine.updateTime / engine.steps * 1e6;
    const double handling = engine.handlingTime / engine.steps * 1e6;
    state.counters["update_us"] = update;
    state.counters["handling_us"] = handling;
    // Both heights are of the top box: it is the last actor, and Box2D puts each new body at the
    // head of its list. With y downwards, a standing pyramid shows about -19.5.
    std::printf("pyramid: engine %.1f us/step (engine update %.1f, collision stage %.1f), Box2D %.1f us/step, ratio %.3f; "
                "%.1f allocations per engine step; %ld collision records per step, whose world manifolds alone take %.1f us (floor ratio %.3f) "
                "(top box y %.2f m engine, %.2f m Box2D)\n",
                engineTime * 1e6, update, handling, rawTime * 1e6, engineTime / rawTime, allocationsPerStep, records, manifoldTime * 1e6,
                (rawTime + manifoldTime) / rawTime, engine.actors.back()->body->GetPosition().y,
                raw.world.GetBodyList()->GetPosition().y);
}

// Steps of each side in functions of their own, so that an instruction
// counter can collect them alone: `valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='*pyramidEngineSteps*'
// --toggle-collect='*pyramidRawSteps*'`, then divide each function's
// inclusive count by PYRAMID_COUNTED_STEPS.
constexpr int PYRAMID_COUNTED_STEPS = 100;

// Inlined, the function would have no symbol of its own for the toggle pattern to match.
[[gnu::noinline]] void pyramidEngineSteps(EngineSide& side) {
    for (int i = 0; i < PYRAMID_COUNTED_STEPS; ++i) side.step();
}

[[gnu::noinline]] void pyramidRawSteps(RawSide& side) {
    for (int i = 0; i < PYRAMID_COUNTED_STEPS; ++i) side.step();
}

void PhysicsStepPyramidCounted(benchmark::State& state) {
    EngineSide engine;
    RawSide raw;
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        engine.step();
        raw.step();
    }
    // Building and settling stay outside the two counted functions, so they do not enter the
    // instruction counts.
    for (auto _ : state) {
        pyramidEngineSteps(engine);
        pyramidRawSteps(raw);
    }
    long records = 0;
    // Printed beside the counts to show how many collision records the engine's steps had to
    // produce.
    for (const auto& actor : engine.actors) records += actor->collisionsCount;
    state.counters["records"] = static_cast<double>(records);
}

}  // namespace

// One iteration calls each counted function once, so its inclusive count is that of exactly 100
// steps.
BENCHMARK(PhysicsStepPyramidCounted)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PhysicsStepPyramidAgainstBox2D)->Unit(benchmark::kMillisecond)->Iterations(3);
