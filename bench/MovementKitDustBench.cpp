// The player's whole movement kit as the game's pack attaches it, running
// right on a floor with the run key held and the dust trail at "Delay" 0
// (one puff per step), beside the same run with the trail switched off.
// The puff is the pack's 476: its fade sends it back to the pool 30 steps
// after it is made. The camera follows the player. Time and allocations per
// engine step after a warm-up. The game runs in simple physics on tile
// floors; the same runs in normal physics on a wireframe floor follow.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "engine/BenchGameFolder.h"
#include "framework/events/KeyboardEvent.h"
#include "support/AllocationCount.h"
#include "support/MovementKitPack.h"
#include "support/ScriptedBenchEngine.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using namespace com::tessary;
using nlohmann::json;

constexpr int RIGHT_ARROW = 39;
constexpr int X_KEY = 88;
constexpr int WIDTH = 100000;
using bench::MovementKitPack;

json behaviours() {
    json all = MovementKitPack::pack("behaviours/movement.json")["behaviors"];
    MovementKitPack::addPuffBehaviours(all);
    return all;
}

bool isKit(int id) {
    for (int kit : {107, 178, 169, 163, 110, 108, 114, 112, 181, 264, 224})
        if (id == kit) return true;
    return false;
}

std::string description(bool dust, int physicsMode) {
    json attachments = json::array();
    const json players = MovementKitPack::pack("actors/player.json");
    for (const auto& type : players["actorTypes"]) {
        if (type["id"] != 473) continue;
        for (json b : type["behaviors"]) {
            if (!isKit(b["id"])) continue;
            if (b["id"] == 224) b["values"]["Delay"] = 0;
            if (b["id"] == 224 && !dust) b["enabled"] = false;
            attachments.push_back(b);
        }
    }
    json anims = json::array();
    int id = 0;
    for (const char* name : {"Idle R", "Idle L", "Walk R", "Walk L", "Push R", "Push L", "Jump R", "Jump L", "Run R", "Run L",
                             "Full Run R", "Full Run L", "Slip R", "Slip L", "Fall R", "Fall L", "Duck R", "Duck L"})
        anims.push_back({{"id", id++}, {"name", name}, {"frameWidth", 16}, {"frameHeight", 24}, {"durations", {120, 120}},
                         {"shapes", {{{"id", 0}, {"box", {3, 2, 10, 22}}}}}});
    // A floor of tiles as the game's levels have, or a wireframe for Box2D.
    json front = {{"id", 0}, {"name", "Front"}, {"order", 0}};
    json wireframes = json::array();
    if (physicsMode == models::PhysicsMode::SIMPLE_PHYSICS)
        front["tiles"] = {{"legend", {{"=", {90, 0}}}}, {"rows", {std::string(WIDTH / 16, '=')}}, {"y", 9}};
    else
        wireframes.push_back({{"x", 0}, {"y", 144}, {"points", {{0, 16}, {0, 0}, {WIDTH, 0}, {WIDTH, 16}}}});
    json game = {
        {"config", {{"keys", {{"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}, {"Down", {"DOWN"}}, {"Run", {"X"}}}}}},
        {"groups", {{{"id", 6}, {"name", "Effects"}}, {{"id", 7}, {"name", "Pushable Blocks"}}}},
        {"collisions", {{0, 1}, {0, 7}, {7, 1}}},
        {"behaviors", behaviours()},
        {"tilesets", {{{"id", 90}, {"name", "Floor"}, {"tileWidth", 16}, {"tileHeight", 16}, {"across", 1},
                       {"tiles", {{{"id", 0}, {"collision", 0}, {"picture", {{"color", "#8a5a34"}}}}}}}}},
        {"sprites", {{{"id", 2}, {"name", "Player"}, {"animations", anims}},
                     {{"id", 3}, {"name", "Puff"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 4}, {"frameHeight", 4},
                                                                  {"durations", {100}}, {"shapes", {{{"id", 0}, {"box", {0, 0, 4, 4}}, {"sensor", true}}}}}}}}}},
        {"actorTypes", {{{"id", 473}, {"name", "Player"}, {"sprite", 2}, {"groupID", 0}, {"physicsMode", 0}, {"bodyType", 2}, {"fixedRotation", true},
                         {"behaviors", attachments}},
                        MovementKitPack::puff()}},
        {"scenes", {{{"id", 0}, {"name", "Floor"}, {"width", WIDTH}, {"height", 480}, {"tileWidth", 16}, {"tileHeight", 16}, {"gravityY", 20},
                     {"layers", {{{"id", 2}, {"name", "Back"}, {"order", 2}}, {{"id", 1}, {"name", "Middle"}, {"order", 1}}, front}},
                     {"actors", {{{"aid", 1}, {"type", 473}, {"layer", 0}, {"x", 32}, {"y", 120}}}},
                     {"wireframes", wireframes}}}}};
    return game.dump();
}

void runningWithDust(benchmark::State& state, bool dust, int physicsMode) {
    bench::BenchGameFolder folder{dust ? "kit-dust" : "kit-no-dust"};
    folder.build(description(dust, physicsMode), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), physicsMode, 0};
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    // The camera follows the player, as the game's cameras do.
    std::shared_ptr<models::Actor> player;
    for (const auto& a : e->allActors->values()) {
        auto actor = std::dynamic_pointer_cast<models::Actor>(a);
        if (actor && actor->type && actor->type->ID == 473) player = actor;
    }
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", X_KEY, 0));
    Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", RIGHT_ARROW, 0));

    // Puffs made: a new life of a pooled actor counts as one.
    MovementKitPack puffs;
    auto frame = [&] {
        e->cameraFollow(player);
        run.step();
        puffs.notePuff();
    };
    for (int i = 0; i < 200; ++i) frame();

    // 10 s of steps.
    constexpr int steps = 1000;
    std::uint64_t allocations = 0;
    const int madeBefore = puffs.puffsMade();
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
    state.counters["puffs/step"] = static_cast<double>(puffs.puffsMade() - madeBefore) / stepsRun;
    state.counters["puffs live"] = MovementKitPack::livePuffs();
    player = nullptr;
    e = nullptr;
    Input::resetStatics();
}

constexpr int SIMPLE = models::PhysicsMode::SIMPLE_PHYSICS, NORMAL = models::PhysicsMode::NORMAL_PHYSICS;
void MovementKitRunningWithDust(benchmark::State& state) { runningWithDust(state, true, SIMPLE); }
void MovementKitRunningWithoutDust(benchmark::State& state) { runningWithDust(state, false, SIMPLE); }
void MovementKitRunningWithDustNormalPhysics(benchmark::State& state) { runningWithDust(state, true, NORMAL); }
void MovementKitRunningWithoutDustNormalPhysics(benchmark::State& state) { runningWithDust(state, false, NORMAL); }

}  // namespace

// A fixed count: more steps would run the player past the floor's end.
BENCHMARK(MovementKitRunningWithDust)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovementKitRunningWithoutDust)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovementKitRunningWithDustNormalPhysics)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovementKitRunningWithoutDustNormalPhysics)->Iterations(20)->Unit(benchmark::kMicrosecond);
