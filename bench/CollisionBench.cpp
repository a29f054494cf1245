// Collision handling on its own: simple-physics movers against a tile grid
// and each other (time per step, allocations per step in steady contact, the
// size of the record table after 10,000 steps; the groups' grids on and off,
// and the growth from 100 to 500 movers, a short run for instruction counts),
// and stacked rigid-body pairs (the contact handling of a step next to the
// Box2D step itself).
#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/B2ContactListener.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/GroupGrid.h"
#include "com/tessary/models/collision/Grid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Masklist.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/AllocationCount.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

using com::tessary::Engine;
using com::tessary::models::Actor;
using com::tessary::models::GameModel;
using com::tessary::models::actor::GroupGrid;
namespace col = com::tessary::models::collision;

namespace {

constexpr int MOVERS = 5;

std::shared_ptr<Engine> benchEngine() {
    Engine::resetStatics();
    GameModel::instance = std::make_shared<GameModel>();
    auto e = Engine::create(std::make_shared<bench::BenchRoot>(), bench::benchServices());
    Engine::engine = e;
    if (!e->groups) e->groups = rt::Map::make(rt::Map::KeyKind::Int);
    for (int g : {MOVERS, GameModel::TERRAIN_ID, GameModel::REGION_ID})
        e->groups->set(g, std::make_shared<com::tessary::models::actor::Group>(g, "G"));
    return e;
}

void endBench() {
    Engine::engine.reset();
    Engine::resetStatics();
    GameModel::resetStatics();
    com::tessary::models::actor::Collision::resetStatics();
}

rt::Dynamic ignore(std::vector<rt::Dynamic>&) { return {}; }

// N movers of 16 x 16 walking to and fro on a floor of tiles walled at both
// ends, close enough to bump into their neighbours, each step set to their
// heading's speed (pushing on against what stopped them), moved and their
// records dispatched; `listening`: every mover has a collision listener and
// the scene one for the movers' group with itself, so each record walks two
// lists.
class MoverWorld {
public:
    MoverWorld(int n, bool listening) : e_(benchEngine()) {
        if (listening) {
            constexpr int key = MOVERS + 1000000;  // the engine's key of a group
            auto inner = rt::Map::make(rt::Map::KeyKind::Int);
            inner->set(key, rt::Array::of({rt::makeFunction("scene", 2, &ignore)}));
            if (!e_->collisionListeners) e_->collisionListeners = rt::Map::make(rt::Map::KeyKind::Int);
            e_->collisionListeners->set(key, inner);
        }
        auto model = GameModel::get();
        model->groupsCollidesWith[MOVERS] = {MOVERS, GameModel::TERRAIN_ID};
        GameModel::collisionMap = std::make_shared<std::vector<std::vector<bool>>>(8, std::vector<bool>(8, false));
        (*GameModel::collisionMap)[MOVERS][MOVERS] = true;
        (*GameModel::collisionMap)[MOVERS][GameModel::TERRAIN_ID] = (*GameModel::collisionMap)[GameModel::TERRAIN_ID][MOVERS] = true;

        // A floor row of tiles under each lane of 50 movers.
        const int lanes = (n + 49) / 50;
        Actor::Args t;
        t.ID = Actor::TERRAIN_ACTOR_ID;
        t.groupID = GameModel::TERRAIN_ID;
        t.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
        auto grid = std::make_shared<col::Grid>(3200, lanes * 64, 32, 32);
        for (int lane = 0; lane < lanes; ++lane) {
            for (int c = 0; c < 100; ++c) grid->setTile(c, lane * 2 + 1, true);
            // No mover walks off an end and falls for ever.
            grid->setTile(0, lane * 2, true);
            grid->setTile(99, lane * 2, true);
        }
        t.mask = grid;
        t.width = 3200;
        t.height = lanes * 64;
        terrain_ = Actor::create(e_, t);
        e_->getGroup(GameModel::TERRAIN_ID)->addChild(terrain_);

        for (int i = 0; i < n; ++i) {
            Actor::Args a;
            a.ID = i + 1;
            a.groupID = MOVERS;
            a.physicsMode = com::tessary::models::PhysicsMode::SIMPLE_PHYSICS;
            auto actor = Actor::create(e_, a);
            actor->cacheWidth = actor->cacheHeight = 16;
            auto box = std::make_shared<col::Hitbox>(16, 16, 0, 0, true, MOVERS);
            auto list = std::make_shared<col::Masklist>(std::vector<col::MaskPtr>{box}, actor);
            actor->set_shape(list);
            actor->HITBOX = list;
            const int lane = i / 50;
            actor->resetReal(48 + (i % 50) * 60.0, lane * 64 + 32 - 8);
            headings_.push_back(i % 2 ? 0.5 : -0.5);
            if (listening) actor->collisionListeners = rt::Array::of({rt::makeFunction("own", 2, &ignore)});
            e_->getGroup(MOVERS)->addChild(actor);
            movers_.push_back(actor);
        }
        groups_ = rt::Array::of({MOVERS});
    }
    ~MoverWorld() {
        movers_.clear();
        terrain_.reset();
        e_.reset();
        endBench();
    }
    MoverWorld(const MoverWorld&) = delete;
    MoverWorld& operator=(const MoverWorld&) = delete;

    void step(int s) {
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            // Down onto the floor, and sideways; turning every 400 steps.
            if (s % 400 == 0) headings_[i] = -headings_[i];
            const auto& m = movers_[i];
            m->xSpeed = headings_[i];
            m->moveActorBy(m->xSpeed * 4, 1, groups_);
            m->handleCollisionsSimple();
        }
    }
    // Movers not standing on their lane's floor (none while the walls hold).
    int offTheFloor() const {
        int out = 0;
        for (std::size_t i = 0; i < movers_.size(); ++i) {
            const double floorTop = static_cast<double>(i / 50) * 64 + 32;
            if (movers_[i]->colY + movers_[i]->cacheHeight != floorTop) ++out;
        }
        return out;
    }
    std::size_t records() const {
        std::size_t out = 0;
        for (const auto& m : movers_) out += static_cast<std::size_t>(m->simpleCollisions->size());
        return out;
    }

private:
    std::shared_ptr<Engine> e_;
    std::shared_ptr<Actor> terrain_;
    std::vector<std::shared_ptr<Actor>> movers_;
    std::vector<double> headings_;
    rt::Dynamic groups_;
};

// Turns the groups' grids on or off for one scope.
class GridSetting {
public:
    explicit GridSetting(bool on) : was_(GroupGrid::isEnabled()) { GroupGrid::setEnabled(on); }
    ~GridSetting() { GroupGrid::setEnabled(was_); }
    GridSetting(const GridSetting&) = delete;
    GridSetting& operator=(const GridSetting&) = delete;

private:
    bool was_;
};

void simpleMovers(benchmark::State& state, bool listening, bool gridOn) {
    const GridSetting grids(gridOn);
    const int n = static_cast<int>(state.range(0));
    MoverWorld world(n, listening);
    for (int s = 0; s < 1000; ++s) world.step(s);
    constexpr int steps = 10000;
    std::uint64_t allocated = 0;
    int done = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int s = 0; s < steps; ++s) world.step(1000 + done * steps + s);
        allocated += bench::allocationCount() - before;
        ++done;
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    state.counters["allocs/step"] = static_cast<double>(allocated) / (static_cast<double>(steps) * done);
    state.counters["records/mover"] = static_cast<double>(world.records()) / n;
    state.counters["off floor"] = world.offTheFloor();
}

void SimpleMoversOnAGrid(benchmark::State& state) { simpleMovers(state, false, true); }
void SimpleMoversWholeScan(benchmark::State& state) { simpleMovers(state, false, false); }
void SimpleMoversListening(benchmark::State& state) { simpleMovers(state, true, true); }

// This thread's CPU time, milliseconds: on a loaded machine wall time
// counts the other processes' turns too.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds of CPU and of wall time and allocations per step of N
// movers after a warm-up, the groups' grids on or off.
struct MoverFigures {
    double ms = 0;
    double wallMs = 0;
    double allocs = 0;
};

MoverFigures moverFigures(int n, bool gridOn, int steps) {
    const GridSetting grids(gridOn);
    MoverWorld world(n, false);
    for (int s = 0; s < 1000; ++s) world.step(s);
    const std::uint64_t before = bench::allocationCount();
    const double cpuStart = threadMs();
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; ++s) world.step(1000 + s);
    const auto end = std::chrono::steady_clock::now();
    MoverFigures out;
    out.ms = (threadMs() - cpuStart) / steps;
    out.wallMs = std::chrono::duration<double, std::milli>(end - start).count() / steps;
    out.allocs = static_cast<double>(bench::allocationCount() - before) / steps;
    return out;
}

// How the step grows from 100 to 500 movers, the grids on and off in the
// same process (linear growth is a ratio of 5).
void SimpleMoversGrowth(benchmark::State& state) {
    constexpr int steps = 2000;
    MoverFigures on100, on500, off100, off500;
    for (auto _ : state) {
        on100 = moverFigures(100, true, steps);
        on500 = moverFigures(500, true, steps);
        off100 = moverFigures(100, false, steps);
        off500 = moverFigures(500, false, steps);
    }
    // CPU time per step, and wall time beside it.
    state.counters["on 100 ms"] = on100.ms;
    state.counters["on 500 ms"] = on500.ms;
    state.counters["on ratio"] = on500.ms / on100.ms;
    state.counters["on 100 wall ms"] = on100.wallMs;
    state.counters["on 500 wall ms"] = on500.wallMs;
    state.counters["off 100 ms"] = off100.ms;
    state.counters["off 500 ms"] = off500.ms;
    state.counters["off ratio"] = off500.ms / off100.ms;
    state.counters["off 100 wall ms"] = off100.wallMs;
    state.counters["off 500 wall ms"] = off500.wallMs;
    state.counters["on allocs/step 100"] = on100.allocs;
    state.counters["on allocs/step 500"] = on500.allocs;
    state.counters["off allocs/step 500"] = off500.allocs;
}

// A short counted run for instruction counts: after the same warm-up,
// `countedSteps` steps in a function of its own, so that callgrind can
// collect only there (--collect-atstart=no
// --toggle-collect='*countedMoverSteps*'; divide by the steps).
constexpr int COUNTED_STEPS = 100;

[[gnu::noinline]] void countedMoverSteps(MoverWorld& world, int from) {
    for (int s = 0; s < COUNTED_STEPS; ++s) world.step(from + s);
    benchmark::ClobberMemory();
}

void SimpleMoversCounted(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MoverWorld world(n, false);
    for (int s = 0; s < 1000; ++s) world.step(s);
    int done = 0;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        countedMoverSteps(world, 1000 + done * COUNTED_STEPS);
        allocated += bench::allocationCount() - before;
        ++done;
    }
    state.counters["allocs/step"] = static_cast<double>(allocated) / (static_cast<double>(COUNTED_STEPS) * done);
    state.counters["off floor"] = world.offTheFloor();
}

// M pairs of boxes, each pair stacked on the ground; the step's contact
// handling (records and dispatch of every actor) timed apart from Box2D's.
void StackedPairsContactHandling(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    auto e = benchEngine();
    auto physics = std::make_shared<com::tessary::engine::Box2DWorld>(b2Vec2(0, 10), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
    physics->world().SetAllowSleeping(false);
    physics->installContacts(std::make_unique<com::tessary::models::B2ContactListener>(), nullptr);
    e->world = physics;
    std::vector<std::shared_ptr<Actor>> actors;
    Actor::Args g;
    g.isStationary = true;
    g.x = m * 15.0;
    g.y = 50;
    g.width = m * 30.0 + 40;
    g.height = 20;
    actors.push_back(Actor::create(e, g));
    for (int i = 0; i < m; ++i) {
        for (int level = 0; level < 2; ++level) {
            Actor::Args a;
            a.ID = 1 + 2 * i + level;
            a.x = 10 + i * 30.0;
            a.y = 30 - level * 20;
            a.width = a.height = 20;
            actors.push_back(Actor::create(e, a));
        }
    }
    for (int i = 0; i < 300; ++i) physics->step(0.01, 3, 3);
    using clock = std::chrono::steady_clock;
    double box2d = 0, handling = 0;
    long steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const auto a = clock::now();
            physics->step(0.01, 3, 3);
            const auto b = clock::now();
            for (const auto& actor : actors) actor->handleCollisions();
            const auto c = clock::now();
            box2d += std::chrono::duration<double>(b - a).count();
            handling += std::chrono::duration<double>(c - b).count();
            ++steps;
        }
    }
    state.counters["box2d_us"] = box2d / steps * 1e6;
    state.counters["handling_us"] = handling / steps * 1e6;
    actors.clear();
    e->world.reset();
    e.reset();
    endBench();
}

}  // namespace

BENCHMARK(SimpleMoversOnAGrid)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SimpleMoversWholeScan)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SimpleMoversGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SimpleMoversCounted)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SimpleMoversListening)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StackedPairsContactHandling)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
