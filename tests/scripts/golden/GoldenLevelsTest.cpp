// The Golden levels' scene scripts: the reactions of their regions, the
// sparkles, the death count reset and the player's start pose; and the
// Sand levels' rock spawners.

#include "GoldenContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace golden_levels_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// Null when the actor found is not a models Actor, since the cast is a dynamic one.
std::shared_ptr<Actor> placed(int aid) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(aid)); }

// May hand back an actor from the pool instead of a new one, which the revival test below relies
// on.
std::shared_ptr<Actor> make(int type, double x, double y) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::FRONT));
}

// Into region `region`'s square and out again, the regions seeing each.
void into(ScriptBench& bench, const std::shared_ptr<Actor>& actor, int region) {
    // Ten pixels in from the square's corner: region 3 starts at x 600, y 300, and the actor goes
    // to 610, 310.
    actor->setXY(310 + 100 * region, 310, true);
    bench.step(2);
}
void out(ScriptBench& bench, const std::shared_ptr<Actor>& actor) {
    // Left of the row of regions and below it, so the actor touches none of them.
    actor->setXY(10, 600, true);
    bench.step(2);
}

// Counts by the actor's own ID, so that messages to other actors of the scene do not blur the
// result.
int messages(ScriptBench& bench, const std::string& name, int actorID) {
    return static_cast<int>(bench.log().all({.kind = "message", .name = name, .id = actorID}).size());
}

// Emitter is the placed 987, Shot a new 977 and Spawner a new 964. DyingPlayer is the placed
// player with its dying flag set.
enum class Mover { Emitter, Player, DyingPlayer, Crate, Shot, Spawner };

// Takes one actor into one region and out again, on a fresh bench for each case, and compares the
// messages it got and whether it was recycled with the table.
TEST(GoldenRegions, EachRegionAnswersOnlyItsKindOfActor) {
    struct Case {
        int scene;
        int region;
        Mover mover;
        int beams;  // "Beam" to the mover, in and out
        int kills;  // "KillPlayer" to the mover
        bool recycled;
    };
    // The scenes differ in which region does what: in scene 64 the emitter is answered by region 7
    // and not by 4, and in 61 region 0 kills the player while 1 switches beams. The rows with
    // zeros matter as much, as they show the wrong kind of actor, or a dying player, being left
    // alone.
    const Case cases[] = {
        {65, 3, Mover::Emitter, 2, 0, false},   {65, 3, Mover::Player, 0, 0, false},    {65, 3, Mover::Crate, 0, 0, false},
        {64, 7, Mover::Emitter, 2, 0, false},   {64, 4, Mover::Emitter, 0, 0, false},   {71, 6, Mover::Emitter, 2, 0, false},
        {71, 0, Mover::Emitter, 0, 0, false},   {61, 1, Mover::Emitter, 2, 0, false},   {61, 0, Mover::Player, 0, 1, false},
        {61, 0, Mover::DyingPlayer, 0, 0, false}, {61, 0, Mover::Emitter, 0, 0, false}, {65, 0, Mover::Player, 0, 1, false},
        {68, 2, Mover::Player, 0, 1, false},    {68, 2, Mover::DyingPlayer, 0, 0, false}, {68, 3, Mover::Player, 0, 1, false},
        {68, 4, Mover::Player, 0, 0, false},    {70, 0, Mover::Shot, 0, 0, true},       {70, 0, Mover::Crate, 0, 0, false},
        {69, 0, Mover::Spawner, 0, 0, true},    {69, 0, Mover::Player, 0, 0, false},    {69, 0, Mover::Shot, 0, 0, false},
        {60, 1, Mover::Emitter, 0, 0, false},   {60, 0, Mover::Player, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", region " + std::to_string(c.region) + ", mover " +
                     std::to_string(static_cast<int>(c.mover)));
        ScriptBench bench({.game = &goldentest::golden(), .scene = c.scene});
        bench.step();
        std::shared_ptr<Actor> mover;
        switch (c.mover) {
        case Mover::Emitter: mover = placed(goldentest::EMITTER_BASE); break;
        case Mover::Player:
        case Mover::DyingPlayer: mover = placed(goldentest::PLAYER); break;
        case Mover::Crate: mover = placed(goldentest::CRATE); break;
        case Mover::Shot: mover = make(977, 10, 600); break;
        case Mover::Spawner: mover = make(964, 10, 600); break;
        }
        ASSERT_TRUE(mover);
        // The move out comes before the log is cleared, so whatever it sets off is not counted.
        // The dying flag is also set before the clearing.
        out(bench, mover);
        if (c.mover == Mover::DyingPlayer) mover->dying = true;
        bench.log().clear();
        into(bench, mover, c.region);
        // A recycled mover is back in the pool and is not moved again.
        if (!mover->recycled) out(bench, mover);
        EXPECT_EQ(messages(bench, "_customEvent_Beam", mover->ID), c.beams) << bench.log().text();
        EXPECT_EQ(messages(bench, "_customEvent_KillPlayer", mover->ID), c.kills) << bench.log().text();
        EXPECT_EQ(mover->recycled, c.recycled) << bench.log().text();
        // The scripts report trouble, such as a region they cannot find, as a trace, so a full
        // content must give none.
        EXPECT_TRUE(bench.log().hasNone({.kind = "trace"})) << bench.log().text(true);
    }
}

// Entry and exit each send one message, and the 50 steps spent inside add none. "Big Laser" reads
// false after the first message and true again after the second.
TEST(GoldenRegions, AnEmitterStoppingInsideIsSwitchedOnceAndAgainOnLeaving) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = 71});
    bench.step();
    auto emitter = placed(goldentest::EMITTER_BASE);
    out(bench, emitter);
    bench.log().clear();
    into(bench, emitter, 2);
    bench.step(50);
    EXPECT_EQ(messages(bench, "_customEvent_Beam", emitter->ID), 1);
    EXPECT_FALSE(emitter->behaviors->getAttribute("Events 987", "Big Laser").toBool());
    out(bench, emitter);
    EXPECT_EQ(messages(bench, "_customEvent_Beam", emitter->ID), 2);
    EXPECT_TRUE(emitter->behaviors->getAttribute("Events 987", "Big Laser").toBool());
}

// The second make must return the very same object, otherwise the test would not show that a
// region still notices an actor it has removed before.
TEST(GoldenRegions, ARemovedSpawnerIsRemovedAgainWhenRevivedFromThePool) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = 69});
    bench.step();
    auto spawner = make(964, 10, 600);
    bench.step();
    into(bench, spawner, 0);
    ASSERT_TRUE(spawner->recycled);
    bench.log().clear();
    auto again = make(964, 10, 600);
    ASSERT_EQ(again, spawner) << "the pool's actor";
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "reused", .id = 964}));
    bench.step();
    into(bench, again, 0);
    EXPECT_TRUE(again->recycled) << bench.log().text();
}

// Disabling the behaviour silences both region reactions of scene 65, the beam switch in region 3
// and the kill in region 0, but not what the script runs on timers.
TEST(GoldenRegions, ADisabledSceneScriptIgnoresItsRegionsButKeepsItsTimers) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = 65});
    bench.step();
    Script::disableBehaviorForScene("Scene 65");
    auto emitter = placed(goldentest::EMITTER_BASE);
    auto player = placed(goldentest::PLAYER);
    out(bench, emitter);
    out(bench, player);
    bench.log().clear();
    into(bench, emitter, 3);
    out(bench, emitter);
    into(bench, player, 0);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Beam"})) << bench.log().text();
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_KillPlayer"}));
    // Runs up to 1300 ms on the bench's clock, whatever the moves above took: one sparkle at 800
    // and one at 1300 make two.
    bench.run(1300 - bench.time());
    EXPECT_EQ(bench.actorsOfType(497).size(), 2u) << "sparkles go on";
}

// Scene 97 drops no rock at its start, so the single one seen at 3700 ms can only come from the
// timer, after the disabling.
TEST(GoldenRegions, ADisabledRockSpawnerKeepsDropping) {
    ScriptBench rocks({.game = &goldentest::golden(), .scene = 97});
    rocks.step();
    Script::disableBehaviorForScene("Scene 97");
    rocks.run(3700);
    EXPECT_EQ(rocks.actorsOfType(1234).size(), 1u) << "rocks go on";
}

// Scene 71 lacks one of several regions and scene 69 its region 0. In both the script has to trace
// the gap and still set up what comes after it.
TEST(GoldenRegions, AMissingRegionIsTracedAndTheOthersStillListen) {
    static testsupport::ContentFolder game(goldentest::goldenDescription({.missingRegions = {{71, 3}, {69, 0}}}));
    {
        ScriptBench bench({.game = &game, .scene = 71});
        bench.step();
        EXPECT_FALSE(bench.log().all({.kind = "trace"}).empty()) << "the missing region is named";
        auto emitter = placed(goldentest::EMITTER_BASE);
        out(bench, emitter);
        bench.log().clear();
        into(bench, emitter, 4);
        out(bench, emitter);
        EXPECT_EQ(messages(bench, "_customEvent_Beam", emitter->ID), 2) << bench.log().text();
        // Counted from now, so the first sparkle's time of 800 ms is surely passed.
        bench.run(800);
        EXPECT_FALSE(bench.actorsOfType(497).empty()) << "sparkles start anyway";
    }
    {
        ScriptBench bench({.game = &game, .scene = 69});
        bench.step();
        EXPECT_FALSE(bench.log().all({.kind = "trace"}).empty());
        bench.run(1300);
        EXPECT_EQ(bench.actorsOfType(497).size(), 2u);
    }
}

// ---- sparkles ----

TEST(GoldenSparkles, EveryGoldenLevelMakesThemInTheViewsSquareOnBothPeriods) {
    // The three rock scenes, 98, 97 and 94, are not in this list.
    for (int scene : {60, 61, 63, 64, 65, 68, 69, 70, 71, 72}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ScriptBench bench({.game = &goldentest::golden(), .scene = scene});
        auto& e = bench.engine();
        // The camera is moved by its centre, so half the screen is added to put the view's left
        // top corner at 100.7, 40.2. The fractions are there to show that sparkles land on whole
        // pixels.
        e.moveCamera(100.7 + e.screenWidth / 2.0, 40.2 + e.screenHeight / 2.0);
        ASSERT_DOUBLE_EQ(com::tessary::behavior::ScriptCamera::getScreenX(), 100.7);
        ASSERT_DOUBLE_EQ(com::tessary::behavior::ScriptCamera::getScreenY(), 40.2);
        // 10400 ms is the first time both periods fall due together: 13 times 800 and 8 times
        // 1300, which makes the 21 sparkles expected below.
        bench.run(10400);
        std::vector<int> times;
        for (const auto& r : bench.log().records()) {
            // A sparkle taken from the pool is logged as "reused", so both actions count as making
            // one.
            if (r.kind != "actor" || r.id != 497 || (r.action != "created" && r.action != "reused")) continue;
            // The square runs 288 pixels from the view's corner with its fraction dropped: 100 to
            // 388 across and 40 to 328 down.
            EXPECT_GE(r.x, 100);
            EXPECT_LE(r.x, 388);
            EXPECT_GE(r.y, 40);
            EXPECT_LE(r.y, 328);
            EXPECT_EQ(r.x, static_cast<int>(r.x)) << "whole pixels";
            times.push_back(r.time);
        }
        ASSERT_EQ(times.size(), 21u) << bench.log().text();
        EXPECT_EQ(times[0], 800);
        EXPECT_EQ(times[1], 1300);
        EXPECT_EQ(times[19], 10400);
        EXPECT_EQ(times[20], 10400);
        auto sparkles = bench.actorsOfType(497);
        // In this content type 497 has no script, so nothing ends the sparkles and all 21 are
        // still there, in the order they were made.
        ASSERT_EQ(sparkles.size(), 21u);
        // The animation tells the timers apart: "1" comes from the 800 ms one, "0" from the 1300
        // ms one.
        EXPECT_EQ(ScriptBench::view(sparkles[0]).animation, "1");
        EXPECT_EQ(ScriptBench::view(sparkles[1]).animation, "0");
        EXPECT_EQ(ScriptBench::view(sparkles[19]).animation, "1") << "the 800 ms timer first";
        EXPECT_EQ(ScriptBench::view(sparkles[20]).animation, "0");
        EXPECT_EQ(ScriptBench::view(sparkles[0]).layer, 0);
    }
}

TEST(GoldenSparkles, TheyFollowTheViewNotThePlayer) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = 60});
    auto& e = bench.engine();
    // Stops 10 ms short of the first sparkle, so that the view and the player are moved before any
    // is made.
    bench.run(790);
    // The player goes to x 1800, far outside the square from 1000 to 1288, so a sparkle placed
    // around it would fail the checks.
    placed(goldentest::PLAYER)->setXY(1800, 1000, true);
    e.moveCamera(1000 + e.screenWidth / 2.0, 500 + e.screenHeight / 2.0);
    bench.log().clear();
    bench.run(10);
    const auto* made = bench.log().find({.kind = "actor", .id = 497});
    ASSERT_TRUE(made) << bench.log().text();
    EXPECT_GE(made->x, 1000);
    EXPECT_LE(made->x, 1288);
    EXPECT_GE(made->y, 500);
    EXPECT_LE(made->y, 788);
}

TEST(GoldenSparkles, AMissingSparkleTypeIsTracedAndTheTimersGoOn) {
    static testsupport::ContentFolder game(goldentest::goldenDescription({.missingTypes = {497}}));
    ScriptBench bench({.game = &game, .scene = 64});
    // Due at 800, 1600 and 2400 and at 1300 and 2600: five failed attempts, each traced, so
    // neither timer stopped at its first failure.
    bench.run(2600);
    int traces = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) traces += r.name.find("Sparkles:") != std::string::npos;
    EXPECT_EQ(traces, 5) << "three of one, two of the other: " << bench.log().text(true);
}

// ---- start of the level ----

TEST(GoldenStart, TheSecretLevelTurnsEveryLivePlayerLeft) {
    {
        // No step is run before the check: the pose has to be set by the time the bench is built.
        ScriptBench bench({.game = &goldentest::golden(), .scene = 72});
        auto players = bench.actorsOfType(473);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(ScriptBench::view(players[0]).animation, "Idle L");
    }
    // The same player in another level, to show that the pose is not simply the default.
    ScriptBench other({.game = &goldentest::golden(), .scene = 71});
    EXPECT_NE(ScriptBench::view(other.actorOfType(473)).animation, "Idle L");
}

TEST(GoldenStart, TheWorldsFirstLevelsResetTheDeathCountOutsideATimeTrial) {
    struct Case {
        int scene;
        // Empty means that the attribute is never set, which is a different case from a mode of 0.
        std::optional<rt::Dynamic> mode;
        int deaths;
    };
    // Scenes 63 and 98 reset the count when the mode is absent, 0 or 0.0, and keep it at 7 for
    // modes 1, 4 and 6. Scenes 97 and 60 keep it even without a mode.
    const Case cases[] = {{63, std::nullopt, 0}, {63, rt::Dynamic(0), 0},  {63, rt::Dynamic(4), 7},   {63, rt::Dynamic(1), 7},
                          {98, std::nullopt, 0}, {98, rt::Dynamic(0.0), 0}, {98, rt::Dynamic(6), 7}, {97, std::nullopt, 7},
                          {60, std::nullopt, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", mode " + (c.mode ? c.mode->toString() : "absent"));
        // The attributes go into the setup because the reset is checked right after the bench is
        // built; set later, they would miss the scene's start.
        BenchSetup setup{.game = &goldentest::golden(), .scene = c.scene, .attributes = {{"Death Counter", 7}}};
        if (c.mode) setup.attributes.emplace_back("Time Trial Mode", *c.mode);
        ScriptBench bench(setup);
        EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), c.deaths);
        // Holds for both outcomes: the count stays an integer whether it was reset or left.
        EXPECT_TRUE(bench.engine().getGameAttribute("Death Counter").isInt());
        if (c.deaths == 0) {
            // Again after a reload, as after a death.
            bench.engine().setGameAttribute("Death Counter", rt::Dynamic(3));
            com::tessary::behavior::ScriptScenes::reloadCurrentScene(nullptr, nullptr);
            // The reload is given a few steps to take effect before the count is read.
            bench.step(5);
            EXPECT_EQ(bench.engine().getGameAttribute("Death Counter").toInt(), 0) << bench.log().text(true);
        }
    }
}

// ---- rocks ----

TEST(RockSpawners, RocksDropFromAboveTheSceneEvery3700Ms) {
    struct Case {
        int scene;
        // Whether a rock falls at time 0 as well, or the first one only after a full period.
        bool atStart;
        double x;
    };
    for (const Case& c : {Case{98, true, 48}, Case{97, false, 64}, Case{94, true, 272}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &goldentest::golden(), .scene = c.scene});
        // Two full periods, so a scene with a rock at the start shows three and scene 97 two.
        bench.run(7400);
        std::vector<int> times;
        for (const auto& r : bench.log().records()) {
            if (r.kind != "actor" || r.id != 1234 || (r.action != "created" && r.action != "reused")) continue;
            EXPECT_DOUBLE_EQ(r.x, c.x);
            EXPECT_DOUBLE_EQ(r.y, -31);
            times.push_back(r.time);
        }
        const std::vector<int> expected = c.atStart ? std::vector<int>{0, 3700, 7400} : std::vector<int>{3700, 7400};
        EXPECT_EQ(times, expected) << bench.log().text();
        for (const auto& rock : bench.actorsOfType(1234)) EXPECT_EQ(ScriptBench::view(rock).layer, 0);
    }
}

// The rock at 0 leaves the next due at 3700. The pause comes at 1000 with 2700 still to wait and
// lasts 3000, so the rock falls at 1000 + 3000 + 2700 = 6700. The run ends at 8000, before another
// is due.
TEST(RockSpawners, APauseShiftsTheNextRockAndNoneIsMadeUp) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = 94});
    bench.run(1000);
    bench.pause();
    bench.run(3000);
    bench.unpause();
    bench.run(4000);
    std::vector<int> times;
    for (const auto& r : bench.log().records()) {
        if (r.kind == "actor" && r.id == 1234 && (r.action == "created" || r.action == "reused")) times.push_back(r.time);
    }
    EXPECT_EQ(times, (std::vector<int>{0, 6700})) << bench.log().text();
}

// Scene 98 tries at 0, 3700 and 7400, and each attempt without the type leaves one trace, hence
// three.
TEST(RockSpawners, AMissingRockTypeIsTracedAndTheTimerGoesOn) {
    static testsupport::ContentFolder game(goldentest::goldenDescription({.missingTypes = {1234}}));
    ScriptBench bench({.game = &game, .scene = 98});
    bench.run(7400);
    int traces = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) traces += r.name.find("SceneEvents_98:") != std::string::npos;
    EXPECT_EQ(traces, 3) << bench.log().text(true);
}

}  // namespace

}  // namespace golden_levels_test
