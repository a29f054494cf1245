// 200 moving platforms with smoothing, always simulated, 50 of them
// carrying a rider: 10 s of engine steps per iteration after a warm-up,
// time and allocations per step. The same scene with bare platforms (moved
// by hand, no behaviours) gives the engine's share; the difference over
// 200 platforms is the behaviours' work per platform and step. With
// listeners on both sides of the riders' contacts the engine also reports
// those contacts, which the bare scene does not; the scenes without
// riders show the behaviours alone.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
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

constexpr int PLATFORMS = 200;
constexpr int PLATFORM_TYPE = 10, RIDER_TYPE = 473;

json pack(const std::string& relative) {
    return json::parse(bench::BenchGameFolder::readText(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / relative));
}

json sprite(int id, const std::string& name, int w, int h) {
    json animation = {{"id", 0}, {"name", "1"}, {"frameWidth", w}, {"frameHeight", h}, {"durations", {100}}};
    return {{"id", id}, {"name", name}, {"animations", json::array({animation})}};
}

std::string description(bool behaviours, int riders) {
    json platformBehaviours = json::array(), riderBehaviours = json::array();
    if (behaviours) {
        platformBehaviours.push_back({{"id", 242}, {"enabled", true},
                                      {"values", {{"Direction", 1}, {"Period", 2}, {"Speed", 5}, {"Apply Smoothing?", true}}}});
        riderBehaviours.push_back({{"id", 243}, {"enabled", true},
                                   {"values", {{"Platform Actor Group", 4}, {"Left Key", "Left"}, {"Right Key", "Right"}, {"Jump Key", "Up"}}}});
    }
    json actors = json::array();
    int aid = 1;
    // Rows of 20 platforms 64 px apart, rows 48 px apart; the first 50
    // carry a rider.
    for (int i = 0; i < PLATFORMS; ++i) {
        const double x = 200 + (i % 20) * 64, y = 60 + (i / 20) * 48;
        actors.push_back({{"aid", aid++}, {"type", PLATFORM_TYPE}, {"layer", 0}, {"x", x}, {"y", y}});
        if (i < riders) actors.push_back({{"aid", aid++}, {"type", RIDER_TYPE}, {"layer", 0}, {"x", x + 8}, {"y", y - 24}});
    }
    json game = {
        {"config", {{"keys", {{"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}}}}},
        {"groups", {{{"id", 4}, {"name", "Platforms"}}}},
        {"collisions", {{0, 4}}},
        {"behaviors", pack("behaviours/platforms.json")["behaviors"]},
        {"sprites", {sprite(2, "Rider", 16, 24), sprite(3, "Platform", 32, 8)}},
        {"actorTypes", {{{"id", RIDER_TYPE}, {"name", "Rider"}, {"sprite", 2}, {"groupID", 0}, {"bodyType", 2}, {"fixedRotation", true},
                         {"behaviors", riderBehaviours}},
                        {{"id", PLATFORM_TYPE}, {"name", "Platform"}, {"sprite", 3}, {"groupID", 4}, {"bodyType", 1}, {"fixedRotation", true},
                         {"ignoreGravity", true}, {"behaviors", platformBehaviours}}}},
        {"scenes", {{{"id", 0}, {"name", "Platforms"}, {"width", 2000}, {"height", 800}, {"gravityY", 20},
                     {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}}, {"actors", actors}}}}};
    return game.dump();
}

void movingPlatforms(benchmark::State& state, bool behaviours, int riders) {
    bench::BenchGameFolder folder{behaviours ? "platforms" : "bare-platforms"};
    folder.build(description(behaviours, riders), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::NORMAL_PHYSICS, 0};
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    if (!behaviours) {
        // What the behaviour would have done once: simulated off screen and moving.
        auto all = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(PLATFORM_TYPE));
        for (int i = 0; all && i < all->length(); ++i) {
            if (auto a = all->get(i).as<models::Actor>()) {
                a->makeAlwaysSimulate();
                a->setXVelocity(-5);
            }
        }
    }
    auto frame = [&] {
        run.step();
    };
    for (int i = 0; i < 300; ++i) frame();

    constexpr int steps = 1000;  // 10 s
    std::uint64_t allocations = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) frame();
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
    e = nullptr;
    Input::resetStatics();
}

void MovingPlatformsAndRiders(benchmark::State& state) { movingPlatforms(state, true, 50); }
void BarePlatformsAndRiders(benchmark::State& state) { movingPlatforms(state, false, 50); }
// Without riders there are no contacts: the behaviours' own steps.
void MovingPlatformsAlone(benchmark::State& state) { movingPlatforms(state, true, 0); }
void BarePlatformsAlone(benchmark::State& state) { movingPlatforms(state, false, 0); }

}  // namespace

BENCHMARK(MovingPlatformsAndRiders)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePlatformsAndRiders)->Unit(benchmark::kMillisecond);
BENCHMARK(MovingPlatformsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePlatformsAlone)->Unit(benchmark::kMillisecond);
