#pragma once
// The script bench: a real engine on the dummy back ends, as the program
// builds it (the game's data files, framework display nodes, real actors,
// the scripts' engine link, the engine's own tweens, Input on the dummy
// window), stepped 10 ms at a time, that records in order and with the
// engine time what the game's scripts do: sounds per channel, game
// attribute writes, saves, scene switches and reloads with their
// transitions, actors created, reused, recycled and made for the next
// scene, messages, camera moves and shakes, full-screen changes, requests
// to quit, and traces.
//
//   testsupport::ScriptBench bench({.game = game.get(), .scene = 0});
//   bench.press("Right");
//   bench.step(100);
//   EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .channel = 2}));
//
// The screen is the game's stage as its configuration gives it, in a
// window of that size, so window pixels are stage pixels.
//
// One bench at a time: it owns the engine's and Input's statics while it
// lives, and puts them back when it goes.

#include "com/tessary/io/Playthrough.h"
#include "com/tessary/io/RoadRun.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"
#include "support/bench/ActorView.h"
#include "support/bench/BenchLog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace com::tessary {
class Engine;
}
namespace com::tessary::models {
class Actor;
}

namespace testsupport {

class BenchWatcher;
class ContentFolder;
class WindowInputRig;

struct BenchSetup {
    // The game folder played (its data files and its configuration); it
    // must outlive the bench.
    const ContentFolder* game = nullptr;
    int scene = 0;
    // Above 0: the first scene starts behind an entering fade of that many
    // seconds (black), as after a switch.
    double enterFade = 0;
    // Written over the content's defaults before the first scene loads.
    std::vector<std::pair<std::string, rt::Dynamic>> attributes{};
    // A save slot that holds these fields when the run starts.
    std::string slot{};
    std::vector<std::pair<std::string, rt::Dynamic>> slotFields{};
    // Unset: the configuration's physics mode.
    std::optional<int> physicsMode{};
    // The random sources: the scripts' (seeded) and the engine's shake
    // (seeded, or these values in turn).
    std::uint64_t seed = 1;
    std::vector<double> shakeRandom{};
    // A request to quit ends the process as the program's does (code 0),
    // for a test run in a child process; otherwise it is only recorded.
    bool realExit = false;
};

// Where a synthetic collision touched the first actor.
struct Sides {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

class ScriptBench {
public:
    explicit ScriptBench(const BenchSetup& setup);
    ~ScriptBench();
    ScriptBench(const ScriptBench&) = delete;
    ScriptBench& operator=(const ScriptBench&) = delete;

    // ---- time ----
    void step(int steps = 1);
    // Whole steps of 10 ms; the rest is dropped.
    void run(int milliseconds) { step(milliseconds / 10); }
    // Engine time: 10 ms per step begun.
    int time() const;

    // ---- input ----
    // A control's first key down or up, as Input's simulated keys.
    void press(const std::string& control);
    void release(const std::string& control);
    // A raw key (SDL key symbol) through the window: down, then every
    // `repeatEvery` steps a repeated down, for `steps` steps; then up.
    void holdKey(int sym, int steps, int repeatEvery = 5);
    void keyDown(int sym, bool repeat = false);
    void keyUp(int sym);
    // The pointer, in window pixels.
    void moveMouse(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    void pause();
    void unpause();
    // A collision of `a` with `b` touched where `sides` say (the mirror
    // for `b`), as the engine hands its records to both actors' listeners
    // and the scene's, in this step.
    void collide(const std::shared_ptr<com::tessary::models::Actor>& a, const std::shared_ptr<com::tessary::models::Actor>& b,
                 const Sides& sides, bool solid = true);
    // Plays the playthrough's steps, its input at the start of each.
    void play(const com::tessary::io::Playthrough& playthrough);
    // Plays a road leg until it is over or `limit` steps have passed; the
    // run says how far it got.
    void play(com::tessary::io::RoadRun& run, int limit);
    // As the program ends a run: every save slot opened is written, then
    // forgotten, so that the next bench reads them from their files as a
    // new run of the program would.
    static void endRun();

    // ---- saves ----
    // While on, every save slot flush fails as a full disk would.
    void failSaves(bool on);

    // ---- what to read ----
    com::tessary::Engine& engine();
    BenchLog& log() { return *log_; }
    // The live actors of a type.
    std::vector<std::shared_ptr<com::tessary::models::Actor>> actorsOfType(int typeID);
    std::shared_ptr<com::tessary::models::Actor> actorOfType(int typeID);
    // The first live actor with a behaviour of that name.
    std::shared_ptr<com::tessary::models::Actor> actorWithBehavior(const std::string& name);
    static ActorView view(const std::shared_ptr<com::tessary::models::Actor>& actor);

private:
    // The scripts' last-created statics, which outlive an engine.
    static void forgetLastCreated();

    std::shared_ptr<BenchLog> log_;
    std::shared_ptr<BenchWatcher> watcher_;
    std::unique_ptr<WindowInputRig> rig_;
    std::string storage_;
    std::string oldStorage_;
    bool hadStorage_ = false;
    rt::TraceFunction oldTrace_;
};

}  // namespace testsupport
