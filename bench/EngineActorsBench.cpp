// The scene-wide collision dispatch of K mirrored contacts per step over
// 10,000 steps (time per dispatched record; the mirrors made for the
// reversed lists must not pile up), and recycling and reusing 1,000 actors
// of one type (time per round).
#include "com/tessary/Engine.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "engine/BenchActor.h"
#include "engine/BenchFactory.h"
#include "engine/BenchNode.h"
#include "engine/BenchRoot.h"
#include "engine/BenchServices.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"

#include "support/WallRate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using com::tessary::Engine;
using com::tessary::models::actor::Collision;

namespace {

// Every benchmark here starts from freshly reset engine statics. The bench services are used as
// they come, except for the actor factory, which has to be swapped before create receives them.
std::shared_ptr<Engine> makeEngine() {
    Engine::resetStatics();
    com::tessary::engine::EngineServices s = bench::benchServices();
    s.actors = std::make_shared<bench::BenchFactory>();
    return Engine::create(std::make_shared<bench::BenchRoot>(), s);
}

// Registers one listener for the ordered type pair k1, k2. A map already present for either type
// is kept, so listen(3, 5) followed by listen(5, 3) leaves both directions registered. The closure
// holds seen by reference, so that vector must outlive every dispatch.
void listen(Engine& e, int k1, int k2, std::vector<std::weak_ptr<Collision>>& seen) {
    for (int k : {k1, k2})
        if (!e.collisionListeners->exists(k)) e.collisionListeners->set(k, rt::Map::make(rt::Map::KeyKind::Int));
    // Setting k2 replaces a list already stored for the pair, so each ordered pair has a single
    // listener and one call adds one entry. The record is kept weakly, because a strong reference
    // would itself keep the mirrors alive and spoil the count of live ones.
    e.collisionListeners->get(k1).asMap()->set(k2, rt::Array::of({rt::makeClosure("l", 2, [&seen](std::vector<rt::Dynamic>& a) {
                                                   seen.push_back(a[0].as<Collision>());
                                                   return rt::Dynamic();
                                               })}));
}

void DispatchMirroredContacts(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    auto e = makeEngine();
    // A static flag shared by the whole process: it is set after makeEngine has reset the statics
    // and put back at the end for the benchmarks that follow.
    Engine::NO_PHYSICS = true;
    std::vector<std::shared_ptr<bench::BenchActor>> actors;
    std::vector<std::shared_ptr<Collision>> records;
    // Even indices get type 3 and group 10, odd ones type 5 and group 20, so each neighbouring
    // pair matches the two listeners from opposite sides.
    for (int i = 0; i < 2 * pairs; ++i) {
        auto a = std::make_shared<bench::BenchActor>(i + 1, 0, 0);
        a->typeID = i % 2 ? 5 : 3;
        a->groupID = i % 2 ? 20 : 10;
        actors.push_back(a);
    }
    for (int i = 0; i < 2 * pairs; ++i) {
        auto c = std::make_shared<Collision>();
        c->thisActor = actors[i];
        // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so records 0 and 1 describe one
        // contact as seen by each of its actors.
        c->otherActor = actors[i ^ 1];
        records.push_back(c);
    }
    std::vector<std::weak_ptr<Collision>> seen;
    listen(*e, 3, 5, seen);
    listen(*e, 5, 3, seen);
    constexpr int steps = 10000;
    std::int64_t dispatched = 0;
    std::size_t liveAfter = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        for (int s = 0; s < steps; ++s) {
            // The same records are fed in at every step, so the pairs noted in the step before are
            // dropped first. Emptying seen makes its size the count of this step alone.
            e->collisionPairs->clear();
            seen.clear();
            for (int i = 0; i < 2 * pairs; ++i) e->handleCollision(actors[i], records[i]);
            // Expired entries still count here, since size does not depend on whether a record is
            // alive.
            dispatched += static_cast<std::int64_t>(seen.size());
        }
        // The mirrors of the last step still alive: none, as nothing holds them.
        liveAfter = 0;
        // The records made above are held throughout and always lock, so they have to be told
        // apart from mirrors by searching for them.
        for (auto& w : seen)
            if (auto c = w.lock(); c && std::find(records.begin(), records.end(), c) == records.end()) ++liveAfter;
    }
    state.counters["live_mirrors"] = static_cast<double>(liveAfter);
    state.counters["pool"] = static_cast<double>(Collision::recycledCollisions ? Collision::recycledCollisions->length() : 0);
    // Inverting the rate gives seconds per dispatched record instead of records per second.
    state.counters["record"] = benchmark::Counter(static_cast<double>(dispatched), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wall.report(state, "record wall", static_cast<double>(dispatched));
    Engine::NO_PHYSICS = false;
    e.reset();
    Engine::resetStatics();
}

void RecycleAndReuse1000Actors(benchmark::State& state) {
    auto e = makeEngine();
    auto type = std::make_shared<com::tessary::models::actor::ActorType>(7, 0, "Bench", 4, -1, nullptr,
                                                                          com::tessary::models::physics::BodyDefinition{}, 1, true,
                                                                          false, false);
    e->layers->set(0, std::make_shared<bench::BenchNode>());
    std::vector<Engine::ActorPtr> actors;
    for (int i = 0; i < 1000; ++i) actors.push_back(e->createActorOfType(type, i, i, 0));
    const bench::WallRate wall;
    for (auto _ : state) {
        // All 1,000 are recycled before the first is asked for again, so a round does not just
        // pass one actor back and forth. Each slot then takes the actor returned, which is the one
        // the next round must recycle.
        for (auto& a : actors) e->recycleActor(a);
        for (auto& a : actors) a = e->getRecycledActorOfTypeOnLayer(type, 5, 5, 0);
    }
    state.counters["round"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "round wall", (1) * static_cast<double>(state.iterations()));
    actors.clear();
    e.reset();
    Engine::resetStatics();
}

}  // namespace

// With 16 pairs a step handles 32 records, so one iteration makes 320,000 calls to
// handleCollision; 64 pairs make four times as many.
BENCHMARK(DispatchMirroredContacts)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(RecycleAndReuse1000Actors)->Unit(benchmark::kMillisecond);
