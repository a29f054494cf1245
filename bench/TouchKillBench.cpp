// The touch-kill hazards in steady contact: 100 hazards, each touching one
// of 10 actors of the Players group, 5 of them dead, every contact handed
// to the hazards' collision listeners as the engine hands it each step.
// Time and allocations per step of that dispatch after a warm-up.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/Collision.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Function.h"
#include "support/AllocationCount.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace com::tessary;
using nlohmann::json;

// HAZARDS is a multiple of PLAYERS, so each player is touched by 10 hazards and, with half of the
// players dead, 50 of the 100 reports in a step name a dead actor.
constexpr int HAZARDS = 100, PLAYERS = 10, DEAD = 5;

// The ids tie the parts together: type 505 names snippet 20505, which is the id of the behaviour
// entry, and both types use sprite 2. One counter numbers all the actors, so players get aid 1 to
// 10 and hazards 11 to 110.
std::string description() {
    json actors = json::array();
    int aid = 1;
    for (int i = 0; i < PLAYERS; ++i) actors.push_back({{"aid", aid++}, {"type", 473}, {"layer", 0}, {"x", 20 * i}, {"y", 20}});
    // Hazard i stands in the column of player i % 10: hazard 13 is at x 60, y 113, and player 3 at
    // x 60, y 20. They do not overlap; the contacts come from the records built by hand further
    // down.
    for (int i = 0; i < HAZARDS; ++i) actors.push_back({{"aid", aid++}, {"type", 505}, {"layer", 0}, {"x", 20 * (i % PLAYERS)}, {"y", 100 + i}});
    json behaviour = {{"id", 20505}, {"name", "ActorEvents_505"}, {"classname", "scripts.ActorEvents_505"}, {"type", "actor"}};
    json animation = {{"id", 0}, {"name", "1"}, {"frameWidth", 16}, {"frameHeight", 16}};
    json sprite = {{"id", 2}, {"name", "Figure"}, {"animations", json::array({animation})}};
    json player = {{"id", 473}, {"name", "Player"}, {"sprite", 2}, {"groupID", 0}, {"bodyType", 0}};
    json spikes = {{"id", 505}, {"name", "Spikes"}, {"sprite", 2}, {"groupID", 5}, {"bodyType", 0}, {"eventSnippetID", 20505}};
    json layer = {{"id", 0}, {"name", "Front"}, {"order", 0}};
    json scene = {{"id", 0}, {"name", "Row"}, {"width", 640}, {"height", 480}, {"layers", json::array({layer})}, {"actors", actors}};
    json game;
    game["behaviors"] = json::array({behaviour});
    game["groups"] = json::array({json{{"id", 5}, {"name", "Hazards"}}});
    game["sprites"] = json::array({sprite});
    game["actorTypes"] = json::array({player, spikes});
    game["scenes"] = json::array({scene});
    return game.dump();
}

// A missing list gives an empty vector and entries that are not an Actor are left out, so the
// caller finds either case by comparing the size.
std::vector<std::shared_ptr<models::Actor>> actorsOfType(int id) {
    std::vector<std::shared_ptr<models::Actor>> out;
    auto list = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(id));
    if (!list) return out;
    for (const auto& a : list->items()) {
        if (auto actor = a.as<models::Actor>()) out.push_back(actor);
    }
    return out;
}

void TouchKillSteadyContact(benchmark::State& state) {
    bench::BenchGameFolder folder{"touch-kill"};
    folder.build(description(), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::SIMPLE_PHYSICS, 0};
    auto& e = run.engine;
    const auto players = actorsOfType(473);
    const auto hazards = actorsOfType(505);
    // The code below relies on these sizes: the dead players are picked by index, and i %
    // players.size() needs at least one player.
    if (!e->scene || players.size() != PLAYERS || hazards.size() != HAZARDS) {
        state.SkipWithError("the scene did not load");
        return;
    }
    // Marks players 5 to 9 by setting the flag alone, so they stay in the list and their contacts
    // go on being reported.
    for (int i = PLAYERS - DEAD; i < PLAYERS; ++i) players[static_cast<std::size_t>(i)]->dead = true;

    // One record per contact, as the engine keeps them from step to step.
    std::vector<rt::Dynamic> records;
    for (std::size_t i = 0; i < hazards.size(); ++i) {
        auto r = std::make_shared<models::actor::Collision>();
        // The record is written from the hazard's side, so the hazard is both thisActor and
        // actorA. The pairing repeats every 10 hazards: hazard 27 touches player 7, one of the
        // dead.
        r->thisActor = r->actorA = hazards[i];
        r->otherActor = r->actorB = players[i % players.size()];
        // The group numbers must agree with the groupID values in description(): 5 for the spikes,
        // 0 for the players.
        r->groupA = 5;
        r->groupB = 0;
        r->points = rt::Array::make();
        r->thisFromTop = true;
        r->thisCollidedWithActor = true;
        records.emplace_back(r);
    }
    auto dispatch = [&] {
        for (std::size_t i = 0; i < hazards.size(); ++i) {
            // lastCollided is one static shared by all contacts, so it is set again before each
            // listener walk to match the record handed over.
            models::Actor::lastCollided = players[i % players.size()];
            Engine::invokeListeners2(hazards[i]->collisionListeners, records[i]);
        }
    };
    // Runs outside the timed loop and before any count is taken, so what only the first calls
    // allocate stays out of the figures.
    for (int i = 0; i < 50; ++i) dispatch();

    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so it is read right before and right after the
        // dispatch to take in nothing else.
        const std::uint64_t before = bench::allocationCount();
        dispatch();
        allocations += bench::allocationCount() - before;
        ++steps;
    }
    // The handlers alone, called with one argument list as a listener walk
    // calls them: what the engine's walk itself allocates is left out.
    std::vector<std::vector<rt::Dynamic>> calls;
    // Each argument list is the record followed by the listener list itself. They are built once
    // here so that making them is not counted as the handlers' work.
    for (std::size_t i = 0; i < hazards.size(); ++i) calls.push_back({records[i], rt::Dynamic(hazards[i]->collisionListeners)});
    auto handlers = [&] {
        for (std::size_t i = 0; i < hazards.size(); ++i) {
            // Only the first listener is called, and the cast is unchecked: every hazard must have
            // a listener at index 0 and it must be an rt::Function.
            const rt::Dynamic listener = hazards[i]->collisionListeners->get(0);
            static_cast<rt::Function*>(listener.objectValue().get())->call(calls[i]);
        }
    };
    // One uncounted pass comes first, then 100 counted ones; with 100 hazards that makes 10,000
    // calls, the divisor of the handler figure.
    handlers();
    const std::uint64_t beforeHandlers = bench::allocationCount();
    for (int i = 0; i < 100; ++i) handlers();
    const double handlerAllocations = static_cast<double>(bench::allocationCount() - beforeHandlers);

    state.counters["reports/step"] = HAZARDS;
    // An average over all reports: 300 allocations in 3 steps would be 300 / (3 * 100), or 1 per
    // report.
    state.counters["allocs/report"] = static_cast<double>(allocations) / static_cast<double>(steps * HAZARDS);
    state.counters["handler allocs/report"] = handlerAllocations / (100.0 * HAZARDS);
    // The argument lists and records refer to actors and listeners, so they are dropped before the
    // engine. As e is a reference, clearing it empties run.engine itself, while the game folder
    // still exists.
    calls.clear();
    records.clear();
    e = nullptr;
    Input::resetStatics();
}

}  // namespace

BENCHMARK(TouchKillSteadyContact)->Unit(benchmark::kMicrosecond);
