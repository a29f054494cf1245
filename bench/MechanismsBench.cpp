// A level of 300 sparkling pickups and 20 shooters, each shooter facing a
// wall 64 px away that breaks its shots, in simple physics: 10 s of engine
// steps per iteration after a warm-up. Time per step, and how many actors
// were made in the measured steps (sparkles and shots should all come from
// the recycled pool by then). The sparkle here fades and recycles itself
// (behaviour 225), as the game's own piece is meant to.
//
// The engine's share is the same level without the pickups' and the
// shooters' scripts but with as many actors alive as the scripts keep: a
// resting sparkle over each pickup and a resting shot before half the
// shooters. Without them (the "Alone" run) the scripts would be charged
// for updating and filing some 310 actors the engine keeps whoever made
// them.

#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "engine/BenchGameFolder.h"
#include "runtime/Array.h"
#include "support/ScriptedBenchEngine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using namespace com::tessary;
using nlohmann::json;

constexpr int PICKUPS = 300, SHOOTERS = 20;
constexpr int GEM = 492, SPARKLE = 497, FLASH = 958, LEFT_SHOOTER = 1208, RIGHT_SHOOTER = 1204, SHOT = 1206, WALL = 40;
// The bare run's stand-ins of what the scripts keep alive.
constexpr int RESTING_SPARKLE = 498, RESTING_SHOT = 1207;

enum class Run { Scripts, Bare, Alone };

json packBehaviour(int id) {
    const json all = json::parse(
        bench::BenchGameFolder::readText(std::filesystem::path(BK_SOURCE_DIR) / "content" / "game" / "behaviours" / "motion.json"));
    for (const json& b : all["behaviors"])
        if (b["id"] == id) return b;
    return json::object();
}

json frame(int id, const std::string& name, int w, int h) {
    return {{"id", id}, {"name", name}, {"frameWidth", w}, {"frameHeight", h}, {"durations", {100}},
            {"shapes", json::array({{{"id", 0}, {"box", {0, 0, w, h}}}})}};
}

json type(int id, int sprite, int group, bool scripted, json behaviours = json::array()) {
    json t = {{"id", id}, {"name", "Type " + std::to_string(id)}, {"sprite", sprite}, {"groupID", group}, {"bodyType", 1},
              {"fixedRotation", true}, {"ignoreGravity", true}, {"behaviors", behaviours}};
    if (scripted) t["eventSnippetID"] = 20000 + id;
    return t;
}

std::string description(Run run) {
    const bool scripts = run == Run::Scripts, standIns = run == Run::Bare;
    json actors = json::array();
    int aid = 1;
    // Pickups in a grid of 20 x 15 over the top of the screen.
    for (int i = 0; i < PICKUPS; ++i) {
        const int x = 8 + (i % 20) * 31, y = 8 + (i / 20) * 18;
        actors.push_back({{"aid", aid++}, {"type", GEM}, {"layer", 0}, {"x", x}, {"y", y}});
        if (standIns) actors.push_back({{"aid", aid++}, {"type", RESTING_SPARKLE}, {"layer", 0}, {"x", x + 8}, {"y", y + 3}});
    }
    // Shooters in two columns below them, each with its wall ahead.
    for (int i = 0; i < SHOOTERS; ++i) {
        const bool right = i % 2 == 0;
        const double y = 300 + (i / 2) * 16, x = right ? 100 : 500;
        actors.push_back({{"aid", aid++}, {"type", right ? RIGHT_SHOOTER : LEFT_SHOOTER}, {"layer", 0}, {"x", x}, {"y", y}});
        actors.push_back({{"aid", aid++}, {"type", WALL}, {"layer", 0}, {"x", right ? x + 80 : x - 80}, {"y", y - 4}});
        // About half the shooters have a shot out (flying or broken) at a time.
        if (standIns && i % 4 < 2)
            actors.push_back({{"aid", aid++}, {"type", RESTING_SHOT}, {"layer", 0}, {"x", right ? x + 40 : x - 40}, {"y", y + 4}});
    }
    json fade = {{"id", 225}, {"enabled", true}, {"values", {{"Time to Fade After", 0.3}, {"Fade Time", 0.3}, {"Kill After Fade", true}}}};
    json types = {type(GEM, 1, 8, scripts), type(SPARKLE, 2, 6, false, json::array({fade})), type(FLASH, 1, 6, false),
                  type(LEFT_SHOOTER, 3, 5, scripts), type(RIGHT_SHOOTER, 3, 5, scripts), type(SHOT, 4, 5, scripts), type(WALL, 5, 1, false),
                  type(RESTING_SPARKLE, 2, 6, false), type(RESTING_SHOT, 4, 5, false)};
    json behaviours = {packBehaviour(225)};
    for (int id : {GEM, LEFT_SHOOTER, RIGHT_SHOOTER, SHOT})
        behaviours.push_back({{"id", 20000 + id}, {"name", "ActorEvents_" + std::to_string(id)},
                              {"classname", "scripts.ActorEvents_" + std::to_string(id)}, {"type", "actor"}});
    json game = {
        {"config", {{"stageWidth", 640}, {"stageHeight", 480}}},
        {"groups", {{{"id", 5}, {"name", "Hazards"}}, {{"id", 6}, {"name", "Effects"}}, {{"id", 8}, {"name", "Pickups"}}}},
        {"collisions", {{5, 1}}},
        {"sounds", {{{"id", 496}, {"name", "Chime"}, {"tone", {{"wave", "sine"}, {"frequency", 900}, {"seconds", 0.05}}}}}},
        {"behaviors", behaviours},
        {"sprites",
         {{{"id", 1}, {"name", "Gem"}, {"animations", {frame(0, "1", 20, 10), frame(1, "2", 20, 10)}}},
          {{"id", 2}, {"name", "Sparkle"}, {"animations", {frame(0, "1", 4, 4)}}},
          {{"id", 3}, {"name", "Shooter"}, {"animations", {frame(0, "1", 16, 16), frame(1, "2", 16, 16)}}},
          {{"id", 4}, {"name", "Shot"}, {"animations", {frame(0, "L", 8, 8), frame(1, "R", 8, 8), frame(2, "3", 8, 8)}}},
          {{"id", 5}, {"name", "Wall"}, {"animations", {frame(0, "1", 8, 24)}}}}},
        {"actorTypes", types},
        {"scenes", {{{"id", 0}, {"name", "Mechanisms"}, {"width", 640}, {"height", 480}, {"gravityY", 0},
                     {"layers", {{{"id", 1}, {"name", "Back"}, {"order", 1}}, {{"id", 0}, {"name", "Front"}, {"order", 0}}}},
                     {"actors", actors}}}}};
    return game.dump();
}

// Actors of a type ever made: the engine's list keeps the recycled ones.
int made(int typeID) {
    auto list = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(typeID));
    return list ? list->length() : 0;
}

int alive(std::initializer_list<int> typeIDs) {
    int n = 0;
    for (int typeID : typeIDs) {
        auto list = behavior::ScriptActors::getActorsOfType(behavior::ScriptActors::getActorType(typeID));
        for (int i = 0; list && i < list->length(); ++i) {
            auto a = list->get(i).as<models::Actor>();
            n += a && a->isAlive();
        }
    }
    return n;
}

void mechanisms(benchmark::State& state, Run kind) {
    bench::BenchGameFolder folder{kind == Run::Scripts ? "mechanisms" : kind == Run::Bare ? "bare-mechanisms" : "alone-mechanisms"};
    folder.build(description(kind), folder.folder());
    bench::ScriptedBenchEngine run{folder.folder(), models::PhysicsMode::SIMPLE_PHYSICS, 0};
    auto& e = run.engine;
    if (!run.loaded(state, "the scene did not load")) return;
    auto frame = [&] {
        run.step();
    };
    // Two shooter cycles and a sparkle's life: the pools are full.
    for (int i = 0; i < 600; ++i) frame();

    constexpr int steps = 1000;  // 10 s
    int newActors = 0;
    double liveSparkles = 0, liveShots = 0, looks = 0;
    for (auto _ : state) {
        const int before = made(SPARKLE) + made(SHOT) + made(FLASH);
        for (int i = 0; i < steps; ++i) {
            frame();
            if (i % 100 == 0) {
                liveSparkles += alive({SPARKLE, RESTING_SPARKLE});
                liveShots += alive({SHOT, RESTING_SHOT});
                ++looks;
            }
        }
        newActors += made(SPARKLE) + made(SHOT) + made(FLASH) - before;
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["new actors"] = static_cast<double>(newActors);
    state.counters["sparkles"] = made(SPARKLE);
    state.counters["shots"] = made(SHOT);
    state.counters["sparkles live"] = looks > 0 ? liveSparkles / looks : 0;
    state.counters["shots live"] = looks > 0 ? liveShots / looks : 0;
    e = nullptr;
    Input::resetStatics();
}

void PickupsAndShooters(benchmark::State& state) { mechanisms(state, Run::Scripts); }
void BarePickupsAndShooters(benchmark::State& state) { mechanisms(state, Run::Bare); }
void BarePickupsAndShootersAlone(benchmark::State& state) { mechanisms(state, Run::Alone); }

}  // namespace

BENCHMARK(PickupsAndShooters)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePickupsAndShooters)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePickupsAndShootersAlone)->Unit(benchmark::kMillisecond);
