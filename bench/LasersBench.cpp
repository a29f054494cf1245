// 20 laser cannons, each firing into a square of four mirrors that sends
// its shots round and round, in normal physics: 60 s of engine steps per
// iteration after a warm-up, shots recycled once they have flown 4 s.
// The flashes fade and recycle themselves, as the pack's do.
// Time and allocations per step, with the mean number of live shots; the
// same scene without the shot's behaviour (shots moved by hand, no
// listeners) gives the engine's share.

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
#include <functional>
#include <string>
#include <string_view>

namespace {

using namespace com::tessary;
using nlohmann::json;

constexpr int CANNONS = 20;
constexpr int CANNON = 40, SHOT = 977;
constexpr double FLIGHT = 4000;  // ms

json pack(const std::string& relative) {
    return json::parse(bench::BenchGameFolder::readText(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / relative));
}

// The flash 910 fades and recycles itself as in the pack.
json packType(const std::string& relative, int id) {
    const json file = pack(relative);
    for (const json& t : file["actorTypes"])
        if (t["id"] == id) return t;
    return json::object();
}

json behaviourDefinitions() {
    json all = pack("behaviours/lasers.json")["behaviors"];
    const json motion = pack("behaviours/motion.json");
    for (const json& b : motion["behaviors"])
        if (b["id"] == 225) all.push_back(b);
    return all;
}

json frame(int id, const std::string& name, int w, int h, bool sensor) {
    json a = {{"id", id}, {"name", name}, {"frameWidth", w}, {"frameHeight", h}, {"durations", {100}}};
    a["shapes"] = json::array({{{"id", 0}, {"box", {0, 0, w, h}}, {"sensor", sensor}}});
    return a;
}

json type(int id, int sprite, int group, int body, json behaviours = json::array()) {
    return {{"id", id},   {"name", "Type " + std::to_string(id)}, {"sprite", sprite}, {"groupID", group}, {"bodyType", body},
            {"fixedRotation", true}, {"ignoreGravity", true}, {"behaviors", behaviours}};
}

std::string description(bool behaviours) {
    json actors = json::array();
    int aid = 1;
    // Squares of 96 px in rows of 5: the cannon left of the top side; 970
    // turns right to down, 972 down to left, 966 left to up, 968 up to right.
    for (int i = 0; i < CANNONS; ++i) {
        const double x = 40 + (i % 5) * 160, y = 40 + (i / 5) * 140;
        actors.push_back({{"aid", aid++}, {"type", CANNON}, {"layer", 0}, {"x", x - 24}, {"y", y}});
        actors.push_back({{"aid", aid++}, {"type", 968}, {"layer", 0}, {"x", x}, {"y", y - 6}});
        actors.push_back({{"aid", aid++}, {"type", 970}, {"layer", 0}, {"x", x + 96}, {"y", y - 6}});
        actors.push_back({{"aid", aid++}, {"type", 972}, {"layer", 0}, {"x", x + 96}, {"y", y + 96}});
        actors.push_back({{"aid", aid++}, {"type", 966}, {"layer", 0}, {"x", x}, {"y", y + 96}});
    }
    json shotAnimations = {frame(0, "Right", 8, 4, true), frame(1, "Up", 4, 8, true), frame(2, "Down", 4, 8, true), frame(3, "Left", 8, 4, true)};
    json types = {type(CANNON, 1, 5, 0, json::array({{{"id", 554}, {"enabled", true}, {"values", {{"Shoot Time", 1.0}}}}})),
                  type(SHOT, 2, 5, 2, behaviours ? json::array({{{"id", 544}, {"enabled", true}}}) : json::array()),
                  type(910, 3, 6, 0, packType("actors/hazards.json", 910)["behaviors"])};
    for (int m : {966, 968, 970, 972}) types.push_back(type(m, 4, 9, 0));
    json game = {
        {"config", {{"keys", {{"Left", {"LEFT"}}}}}},
        {"groups", {{{"id", 5}, {"name", "Hazards"}}, {{"id", 6}, {"name", "Effects"}}, {{"id", 9}, {"name", "Mirrors"}}}},
        {"collisions", {{9, 5}}},
        {"behaviors", behaviourDefinitions()},
        {"sprites",
         {{{"id", 1}, {"name", "Cannon"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 16}, {"frameHeight", 16}},
                                                          {{"id", 1}, {"name", "2"}, {"frameWidth", 16}, {"frameHeight", 16}}}}},
          {{"id", 2}, {"name", "Shot"}, {"animations", shotAnimations}},
          {{"id", 3}, {"name", "Marker"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 32}, {"frameHeight", 4}}}}},
          {{"id", 4}, {"name", "Mirror"}, {"animations", {frame(0, "1", 16, 16, false)}}}}},
        {"actorTypes", types},
        {"scenes", {{{"id", 0}, {"name", "Lasers"}, {"width", 900}, {"height", 640}, {"gravityY", 0},
                     {"layers", {{{"id", 0}, {"name", "Front"}, {"order", 0}}}}, {"actors", actors}}}}};
    return game.dump();
}

void lasers(benchmark::State& state, bool behaviours) {
    bench::BenchGameFolder folder{behaviours ? "lasers" : "bare-lasers"};
    folder.build(description(behaviours), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::NORMAL_PHYSICS, 0};
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    const auto shotType = behavior::ScriptActors::getActorType(SHOT);
    double liveShots = 0;
    auto frame = [&](bool count) {
        run.step();
        auto all = behavior::ScriptActors::getActorsOfType(shotType);
        for (int i = 0; all && i < all->length(); ++i) {
            auto a = all->get(i).as<models::Actor>();
            if (!a || !a->isAlive()) continue;
            if (!behaviours && a->getXVelocity() == 0 && a->getYVelocity() == 0) a->setXVelocity(6.8);
            if (run.clock->now - a->createTime > FLIGHT)
                e->recycleActor(a);
            else if (count)
                liveShots += 1;
        }
    };
    for (int i = 0; i < 1000; ++i) frame(false);

    // What changes only when something fires, turns, is made or recycled:
    // the live actors of the cannon, shot and flash types, their lives and
    // looks. A step that leaves it as it was is between two such events.
    const int watched[] = {CANNON, SHOT, 910};
    auto signature = [&] {
        std::size_t h = 0;
        for (int typeID : watched) {
            auto all = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(typeID));
            for (int i = 0; all && i < all->length(); ++i) {
                auto* a = dynamic_cast<models::Actor*>(all->get(i).as<engine::SceneActor>().get());
                if (!a || !a->isAlive()) continue;
                const std::size_t one = std::hash<const void*>{}(a) ^ (static_cast<std::size_t>(a->life) << 20) ^
                                        std::hash<std::string_view>{}(a->currAnimationName);
                h = h * 1000003 ^ one;
            }
        }
        return h;
    };

    constexpr int steps = 6000;  // 60 s
    std::uint64_t allocations = 0, quietAllocations = 0;
    std::uint64_t quietSteps = 0;
    const bench::WallRate wall;
    for (auto _ : state) {
        std::size_t last = signature();
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) {
            const std::uint64_t stepBefore = bench::allocationCount();
            frame(true);
            const std::uint64_t made = bench::allocationCount() - stepBefore;
            const std::size_t now = signature();
            if (now == last) {
                ++quietSteps;
                quietAllocations += made;
            }
            last = now;
        }
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
    // The goal: none between two firings.
    state.counters["allocs/quiet step"] = quietSteps ? static_cast<double>(quietAllocations) / static_cast<double>(quietSteps) : 0;
    state.counters["quiet steps"] = static_cast<double>(quietSteps) / stepsRun;
    state.counters["shots"] = liveShots / stepsRun;
    e = nullptr;
    Input::resetStatics();
}

void LaserCannonsAndMirrors(benchmark::State& state) { lasers(state, true); }
void BareShotsAndMirrors(benchmark::State& state) { lasers(state, false); }

}  // namespace

BENCHMARK(LaserCannonsAndMirrors)->Unit(benchmark::kMillisecond);
BENCHMARK(BareShotsAndMirrors)->Unit(benchmark::kMillisecond);
