// Path followers on three-node looping paths and orbiters round their
// origins, as the game's pack defines the two behaviours, beside the same
// number of plain actors: time and allocations per engine step after a
// warm-up, and per actor step. The followers' allocations are mostly the
// per-step split of the node text into its parts.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "support/AllocationCount.h"
#include "support/ScriptedBenchEngine.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using namespace com::tessary;
using nlohmann::json;

enum class Kind { Followers, Orbiters, Plain };

// Also the number of plain actors, so those two runs differ by the behaviour and not by the crowd.
constexpr int FOLLOWERS = 500;
constexpr int ORBITERS = 200;
constexpr int ORIGINS = 20;

// Reads from the source tree's content, not from the folder built for the run, so editing the
// pack's behaviours changes what is measured.
json pack(const std::string& relative) {
    return json::parse(bench::BenchGameFolder::readText(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / relative));
}

// Builds the whole game as JSON text: the two pack behaviours, the placed actors, their types and
// one scene. Only the actors and types depend on the kind.
std::string description(Kind kind) {
    json behaviours = json::array();
    // Kept in a named variable because the loop below walks a reference into it; a temporary could
    // be gone before the first pass.
    const json defined = pack("behaviours/motion.json");
    for (const auto& b : defined["behaviors"])
        if (b["id"] == 475 || b["id"] == 361) behaviours.push_back(b);
    json actors = json::array();
    int aid = 1;
    // The origins first: the orbiters name them by their placement ids 1 to 20.
    if (kind == Kind::Orbiters)
        for (int i = 0; i < ORIGINS; ++i) actors.push_back({{"aid", aid++}, {"type", 11}, {"layer", 0}, {"x", 100 + (i % 10) * 150}, {"y", 100 + (i / 10) * 300}});
    json types = json::array();
    const int count = kind == Kind::Orbiters ? ORBITERS : FOLLOWERS;
    for (int i = 0; i < count; ++i) {
        // Orbiters are dealt round the 20 types, ten to each: number 25 gets type 105, whose
        // origin is placement 6. Followers all share type 100.
        const int type = 100 + (kind == Kind::Orbiters ? i % ORIGINS : 0);
        // Rows of 50, 30 px apart across and 40 px down: actor 73 stands at x 740, y 90.
        actors.push_back({{"aid", aid++}, {"type", kind == Kind::Plain ? 10 : type}, {"layer", 0}, {"x", 50 + (i % 50) * 30}, {"y", 50 + (i / 50) * 40}});
    }
    // Same sprite, group and body settings as the follower type, without the behaviour, so the
    // difference between the two runs is the script's cost.
    types.push_back({{"id", 10}, {"name", "Plain"}, {"sprite", 50}, {"groupID", 6}, {"bodyType", 2}, {"ignoreGravity", true}, {"fixedRotation", true}});
    types.push_back({{"id", 11}, {"name", "Origin"}, {"sprite", 50}, {"groupID", 6}, {"bodyType", 2}, {"ignoreGravity", true}, {"fixedRotation", true}});
    if (kind == Kind::Followers)
        types.push_back({{"id", 100}, {"name", "Follower"}, {"sprite", 50}, {"groupID", 6}, {"bodyType", 2}, {"ignoreGravity", true}, {"fixedRotation", true},
                         {"behaviors", {{{"id", 475}, {"enabled", true},
                                         {"values", {{"Coordinates", {"200,100", "400,100,25", "400,250"}}, {"Default Speed", 10}, {"Loop", true},
                                                     {"Jump to Start", false}}}}}}});
    // The origin is a value of the type's behaviour, not of the placed actor, so each origin needs
    // its own type: 100 + i names placement i + 1. This holds only while the origins are placed
    // first.
    if (kind == Kind::Orbiters)
        for (int i = 0; i < ORIGINS; ++i)
            types.push_back({{"id", 100 + i}, {"name", "Orbiter " + std::to_string(i)}, {"sprite", 50}, {"groupID", 6}, {"bodyType", 2},
                             {"ignoreGravity", true}, {"fixedRotation", false},
                             {"behaviors", {{{"id", 361}, {"enabled", true}, {"values", {{"Origin Actor", i + 1}, {"Speed", 90}}}}}}});
    json game = {
        {"groups", {{{"id", 6}, {"name", "Effects"}}}},
        {"behaviors", behaviours},
        {"sprites", {{{"id", 50}, {"name", "Small"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 16}, {"frameHeight", 16}, {"durations", {100}}}}}}}},
        {"actorTypes", types},
        {"scenes", {{{"id", 0}, {"name", "Field"}, {"width", 4000}, {"height", 4000},
                     {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}},
                     {"actors", actors}}}}};
    return game.dump();
}

// Writes the described game to a folder, loads it in a scripted engine, warms it up and then times
// blocks of 100 steps. A scene that fails to load ends the run before anything is measured.
void motion(benchmark::State& state, Kind kind) {
    bench::BenchGameFolder folder{kind == Kind::Followers ? "followers" : kind == Kind::Orbiters ? "orbiters" : "plain"};
    folder.build(description(kind), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::NORMAL_PHYSICS, 0};
    // A reference, so that clearing it at the end empties the run's own pointer and not a copy.
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    auto frame = [&] {
        run.step();
    };
    // These steps run before the wall clock and the allocation count start, which keeps start-up
    // work out of both.
    for (int i = 0; i < 300; ++i) frame();

    constexpr int steps = 100;
    // The 20 origins are stepped too but not counted here, so their cost is spread over the 200
    // orbiters.
    const int actors = kind == Kind::Orbiters ? ORBITERS : FOLLOWERS;
    std::uint64_t allocations = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) frame();
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    // Invariant rate with invert gives the time per step: an iteration of 50 ms over 100 steps
    // reads 0.5 ms, and with 500 actors the counter below reads 1 µs.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["actor-step"] =
        benchmark::Counter(static_cast<double>(steps) * actors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", stepsRun);
    wall.report(state, "actor-step wall", stepsRun * actors);
    // Already divided by all the steps run, so it is a plain number with no averaging flag.
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
    state.counters["allocs/actor-step"] = static_cast<double>(allocations) / stepsRun / actors;
    e = nullptr;
    Input::resetStatics();
}

// Goals: a follower's step under 2 µs, an orbiter's under 1 µs, beyond what
// the same plain actors cost.
void FiveHundredPathFollowers(benchmark::State& state) { motion(state, Kind::Followers); }
// Compare with the plain run per actor step only, as this one has 200 actors against 500.
void TwoHundredOrbiters(benchmark::State& state) { motion(state, Kind::Orbiters); }
void FiveHundredPlainActors(benchmark::State& state) { motion(state, Kind::Plain); }

}  // namespace

// The unit applies to the iteration time, which covers 100 steps; the cost of one step is in the
// counters.
BENCHMARK(FiveHundredPathFollowers)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoHundredOrbiters)->Unit(benchmark::kMicrosecond);
BENCHMARK(FiveHundredPlainActors)->Unit(benchmark::kMicrosecond);
