// The player's movement kit (ground detection, walking, the animation
// manager and jumping, as the game's pack attaches them) walking right on a
// floor and jumping every 60 steps, beside the sample's stand-in player
// doing the same. The landing and take-off puffs are the pack's, fading and
// going back to the pool. Time and allocations per engine step after a
// warm-up.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "framework/events/KeyboardEvent.h"
#include "support/AllocationCount.h"
#include "support/MovementKitPack.h"
#include "support/ScriptedBenchEngine.h"
#include "support/WallRate.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace com::tessary;
using nlohmann::json;

// Key codes put into the KeyboardEvents below; the config in description() binds the controls Up
// and Right to the UP and RIGHT keys.
constexpr int UP_ARROW = 38;
constexpr int RIGHT_ARROW = 39;

using bench::MovementKitPack;

// One floor, one player: with the kit, or with the sample's player script.
std::string description(bool kit) {
    // Both variants get the same behaviour list: the pack's movement behaviours, the sample script
    // under id 1 and the puff's own. The kit flag only changes which of them the player has
    // attached.
    json behaviours = MovementKitPack::pack("behaviours/movement.json")["behaviors"];
    behaviours.push_back({{"id", 1}, {"name", "Walk And Jump"}, {"classname", "scripts.sample.WalkAndJump"}, {"type", "actor"}});
    MovementKitPack::addPuffBehaviours(behaviours);
    json attachments = json::array();
    if (kit) {
        const json players = MovementKitPack::pack("actors/player.json");
        for (const auto& type : players["actorTypes"]) {
            if (type["id"] != 473) continue;
            for (const auto& b : type["behaviors"]) {
                const int id = b["id"];
                // Only these four attachments of type 473 are taken, each copied whole from the
                // pack so that it keeps the values set there.
                if (id == 107 || id == 163 || id == 169 || id == 178) attachments.push_back(b);
            }
        }
    } else {
        attachments.push_back({{"id", 1}, {"enabled", true}});
    }
    json anims = json::array();
    // Ids follow the order of the names, so "Idle R" is 0 and "Jump Right" is 13. One sprite holds
    // the names of both variants, which keeps the drawing side of the scene equal.
    int id = 0;
    for (const char* name : {"Idle R", "Idle L", "Walk R", "Walk L", "Push R", "Push L", "Jump R", "Jump L", "Stand Left",
                             "Stand Right", "Walk Left", "Walk Right", "Jump Left", "Jump Right"})
        anims.push_back({{"id", id++}, {"name", name}, {"frameWidth", 16}, {"frameHeight", 24}, {"durations", {120, 120}},
                         {"shapes", {{{"id", 0}, {"box", {3, 2, 10, 22}}}}}});
    // The player starts standing on the floor: its y of 120 plus the 24 high frame gives 144, the
    // y of the wireframe.
    json game = {
        {"config", {{"keys", {{"Left", {"LEFT"}}, {"Right", {"RIGHT"}}, {"Up", {"UP"}}}}}},
        {"groups", {{{"id", 6}, {"name", "Effects"}}}},
        {"collisions", {{0, 1}}},
        {"behaviors", behaviours},
        {"sprites", {{{"id", 2}, {"name", "Player"}, {"animations", anims}},
                     {{"id", 3}, {"name", "Puff"}, {"animations", {{{"id", 0}, {"name", "1"}, {"frameWidth", 4}, {"frameHeight", 4},
                                                                  {"durations", {100}}, {"shapes", {{{"id", 0}, {"box", {0, 0, 4, 4}}, {"sensor", true}}}}}}}}}},
        {"actorTypes", {{{"id", 473}, {"name", "Player"}, {"sprite", 2}, {"groupID", 0}, {"bodyType", 2}, {"fixedRotation", true},
                         {"behaviors", attachments}},
                        MovementKitPack::puff()}},
        {"scenes", {{{"id", 0}, {"name", "Floor"}, {"width", 100000}, {"height", 480}, {"gravityY", 100},
                     {"layers", {{{"id", 2}, {"name", "Back"}, {"order", 2}}, {{"id", 1}, {"name", "Middle"}, {"order", 1}},
                                 {{"id", 0}, {"name", "Front"}, {"order", 0}}}},
                     {"actors", {{{"aid", 1}, {"type", 473}, {"layer", 0}, {"x", 32}, {"y", 120}}}},
                     {"wireframes", {{{"x", 0}, {"y", 144}, {"points", {{0, 16}, {0, 0}, {100000, 0}, {100000, 16}}}}}}}}}};
    return game.dump();
}

// Shared body of the four benchmarks: it builds the game, holds Right, warms up, measures, then
// clears the global input. With jumps false, Up is never pressed.
void walkingAndJumping(benchmark::State& state, bool kit, bool jumps = true) {
    bench::BenchGameFolder folder{kit ? "kit" : "stand-in"};
    folder.build(description(kit), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::NORMAL_PHYSICS, 0};
    // A reference, so setting e to null at the end releases the engine held by run and not just a
    // copy of the pointer.
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    // Pressed once and not released, so Right stays held through the warm-up and the timed steps.
    Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", RIGHT_ARROW, 0));
    // Runs on through warm-up and iterations, so the jump rhythm is not restarted by a new
    // iteration.
    int step = 0;
    // Puffs made: a new life of a pooled actor counts as one.
    MovementKitPack puffs;
    auto frame = [&] {
        // Up for 5 steps out of every 60.
        if (jumps && step % 60 == 0) Input::onKeyDown(std::make_shared<fw::KeyboardEvent>("keyDown", UP_ARROW, 0));
        // The release goes in before step 5 runs, so steps 0 to 4 of each cycle see Up held.
        if (jumps && step % 60 == 5) Input::onKeyUp(std::make_shared<fw::KeyboardEvent>("keyUp", UP_ARROW, 0));
        ++step;
        run.step();
        puffs.notePuff();
    };
    for (int i = 0; i < 300; ++i) frame();

    // Four whole jump cycles of 60. The 300 warm-up steps are five cycles, so each iteration
    // starts at a take-off and holds the same four jumps.
    constexpr int steps = 240;
    std::uint64_t allocations = 0;
    // Taken after the warm-up, so its puffs stay out of the rate.
    const int madeBefore = puffs.puffsMade();
    const bench::WallRate wall;
    for (auto _ : state) {
        // The count spans the whole frame, so the key events made here are in it: with jumps, 8 in
        // 240 steps.
        const std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < steps; ++i) frame();
        allocations += bench::allocationCount() - before;
    }
    const double stepsRun = static_cast<double>(steps) * static_cast<double>(state.iterations());
    // The invariant rate multiplies by the iterations and divides by the time; kInvert turns steps
    // per second into seconds per step.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wall.report(state, "step wall", (static_cast<double>(steps)) * static_cast<double>(state.iterations()));
    state.counters["allocs/step"] = static_cast<double>(allocations) / stepsRun;
    state.counters["puffs/step"] = static_cast<double>(puffs.puffsMade() - madeBefore) / stepsRun;
    state.counters["puffs live"] = MovementKitPack::livePuffs();
    e = nullptr;
    // Input is static and would carry the held Right key into the next benchmark of the same
    // process.
    Input::resetStatics();
}

void MovementKitWalkingAndJumping(benchmark::State& state) { walkingAndJumping(state, true); }
void SampleStandInWalkingAndJumping(benchmark::State& state) { walkingAndJumping(state, false); }
// Steady walking: no jump, so no landing puff.
void MovementKitWalking(benchmark::State& state) { walkingAndJumping(state, true, false); }
void SampleStandInWalking(benchmark::State& state) { walkingAndJumping(state, false, false); }

}  // namespace

// A fixed count: more steps would walk the player past the floor's end.
BENCHMARK(MovementKitWalkingAndJumping)->Iterations(150)->Unit(benchmark::kMicrosecond);
// 300 warm-up steps and 150 times 240 make 36,300, so the player may average about 2.75 px a step
// on the 100,000 px floor.
BENCHMARK(SampleStandInWalkingAndJumping)->Iterations(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(MovementKitWalking)->Iterations(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(SampleStandInWalking)->Iterations(150)->Unit(benchmark::kMicrosecond);
