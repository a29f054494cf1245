// A world's time-trial menu on the bench: starting a run per world (the
// switch, the mode, the music, the counters), confirming once, going back,
// the test run, the confetti, the best-time marker and the cursor.

#include "TrialsContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace time_trial_menu_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;
using Attributes = std::vector<std::pair<std::string, rt::Dynamic>>;

// The behaviour's name, for reading the menu's values through the engine.
constexpr const char* MENU = "Time Trial Menu";

// Each menu's scene number is 110 plus its temple, so temple 1 is scene 111 and temple 7 is scene
// 117.
BenchSetup menuOf(int temple, Attributes attributes = {}) {
    return {.game = &trialstest::game(), .scene = 110 + temple, .attributes = std::move(attributes)};
}

double number(const char* name) { return ScriptSaving::getGameAttribute(name).toFloat(); }

// Takes two steps, 20 ms; the key is handled in the first. The second releases it, so that the
// next tap is a new press.
void tap(ScriptBench& bench, const std::string& control) {
    bench.keyDown(trialstest::keyOf(control));
    bench.step();
    bench.keyUp(trialstest::keyOf(control));
    bench.step();
}

// What a menu must start: the scenes of its first and last level, the player's place in a test run
// and the music to loop. A negative scene means that this temple has no run.
struct World {
    int temple;
    int first, last;
    double testX, testY;
    int music;
};

// Temple 5 spans the others: it starts at scene 4 with the same music as temple 1 and ends at
// scene 76 with the same test position as temple 4. Temple 7 has no levels.
const World worlds[] = {{1, 4, 26, 2128, 112, 536}, {2, 29, 43, 2118, 112, 655}, {3, 45, 58, 2112, 112, 771},
                        {4, 63, 76, 112, 224, 904}, {5, 4, 76, 112, 224, 536},   {6, 98, 108, 2118, 112, 1191},
                        {7, -1, -1, 0, 0, -1}};

TEST(TimeTrialMenu, StartBeginsTheWorldsRun) {
    for (const World& w : worlds) {
        SCOPED_TRACE("temple " + std::to_string(w.temple));
        // Both counters start above zero so that their reset can be seen.
        ScriptBench bench(menuOf(w.temple, {{"Death Counter", 4}, {"Time Counter", 80}}));
        bench.step();
        bench.log().clear();
        // The press is handled one step of 10 ms from now, and the music's delay is counted from
        // that moment.
        const int started = bench.time() + 10;
        tap(bench, "Enter");
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1121, .channel = 1}));
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "pause", .channel = 0}));
        EXPECT_EQ(number("Death Counter"), 0);
        EXPECT_EQ(number("Time Counter"), 0);
        EXPECT_EQ(number("Ad Counter"), 9);
        for (const auto& runner : bench.actorsOfType(603)) EXPECT_EQ(runner->getXVelocity(), 6);
        const auto switches = bench.log().all({.kind = "switch"});
        // A menu without levels still answers the press with its sounds and resets, but must
        // neither switch nor start music. 1500 ms is well past the 1100 ms at which a loop would
        // begin.
        if (w.first < 0) {
            EXPECT_TRUE(switches.empty());
            bench.run(1500);
            EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "loop"}));
            continue;
        }
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, w.first);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.2);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_EQ(switches[0].leave.colour, 0xFF000000u);
        EXPECT_EQ(number("Time Trial Mode"), w.temple);
        // The tap has used up 20 ms, so this runs beyond the 1100 ms delay. The music therefore
        // starts while the 1.2 s leave is still under way.
        bench.run(1200);
        const auto loops = bench.log().all({.kind = "sound", .action = "loop"});
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0].id, w.music);
        EXPECT_EQ(loops[0].channel, 0);
        EXPECT_EQ(loops[0].time, started + 1100);
    }
}

TEST(TimeTrialMenu, ConfirmingTwiceStartsOneRun) {
    ScriptBench bench(menuOf(1));
    bench.step();
    tap(bench, "Enter");
    // Enter, Space and the direct message all lead to the same start, so one latch has to stop the
    // second and the third.
    tap(bench, "Space");
    Script::shoutToScene("_customEvent_Start", rt::Array::make());
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1121}).size(), 1u);
}

TEST(TimeTrialMenu, EscapeAndBackGoToTheMenusScene) {
    for (const char* how : {"Esc", "Back"}) {
        SCOPED_TRACE(how);
        ScriptBench bench(menuOf(2));
        bench.step();
        if (std::string(how) == "Back") {
            // Left moves the choice to entry 0, the way back, and Space then confirms it; Esc gets
            // there without moving the choice.
            tap(bench, "Left");
            EXPECT_EQ(bench.engine().getValue(MENU, "_MenuNumber").toFloat(), 0);
            EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1168, .channel = 1}));
            tap(bench, "Space");
        } else {
            tap(bench, "Esc");
        }
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, 30);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        // The way back uses colour 0, where starting a run fades to opaque black.
        EXPECT_EQ(switches[0].leave.colour, 0u);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 608, .channel = 1}));
        EXPECT_EQ(number("Time Trial Mode"), 0);
    }
}

TEST(TimeTrialMenu, NoSceneToGoBackToIsTracedAndTheMenuStays) {
    // Scene 118 is one past the last temple's menu, so there is no scene to return to.
    ScriptBench bench({.game = &trialstest::game(), .scene = 118});
    bench.step();
    bench.log().clear();
    tap(bench, "Esc");
    EXPECT_TRUE(bench.log().all({.kind = "switch"}).empty());
    EXPECT_EQ(bench.log().all({.kind = "trace"}).size(), 1u) << bench.log().text(true);
    tap(bench, "Enter");
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << "the latch was released";
}

TEST(TimeTrialMenu, ATestRunStartsAtTheLastLevel) {
    for (const World& w : worlds) {
        if (w.last < 0) continue;
        SCOPED_TRACE("temple " + std::to_string(w.temple));
        ScriptBench bench(menuOf(w.temple));
        bench.step();
        // The test run has no key in these tests; it is started by message alone.
        Script::shoutToScene("_customEvent_Test", rt::Array::make());
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].id, w.last);
        // The player is queued for the level being entered and not made in the menu, so it is
        // found as a "next scene" record.
        const BenchRecord* queued = bench.log().find({.kind = "actor", .action = "next scene", .id = 473});
        ASSERT_TRUE(queued) << bench.log().text();
        EXPECT_EQ(queued->x, w.testX);
        EXPECT_EQ(queued->y, w.testY);
        EXPECT_EQ(number("Death Counter"), 0);
        // A test run begins with 200 on the clock and 0 in "Ad Counter", where a normal start sets
        // them to 0 and 9.
        EXPECT_EQ(number("Time Counter"), 200);
        EXPECT_EQ(number("Ad Counter"), 0);
    }
}

TEST(TimeTrialMenu, ConfettiFallsInFromAboveTheScene) {
    ScriptBench bench(menuOf(1));
    bench.step();
    bench.log().clear();
    Script::shoutToScene("_customEvent_Confetti", rt::Array::make());
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1320, .channel = 1}));
    const auto pieces = bench.actorsOfType(1318);
    ASSERT_EQ(pieces.size(), 40u);
    for (const auto& piece : pieces) {
        const BenchRecord* made = nullptr;
        for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = 1318})) made = &r;
        ASSERT_TRUE(made);
        // This is where the piece is now, with 16 to spare on the left; the records below hold
        // where each was made, which is never left of 0.
        EXPECT_GE(piece->getX(), -16);
        EXPECT_LE(piece->getX(), 320);
    }
    for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = 1318})) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x, 320);
        // Negative heights lie above the scene's top edge, so the pieces start out of sight.
        EXPECT_GE(r.y, -140);
        EXPECT_LE(r.y, -4);
    }
}

TEST(TimeTrialMenu, TheMarkerShowsOnlyWithABestTime) {
    // A best time of 0 counts as none, the same as an absent one.
    const std::pair<rt::Dynamic, bool> cases[] = {{rt::Dynamic(0), false}, {rt::Dynamic(61.5), true}, {rt::Dynamic(), false}};
    for (const auto& [best, shown] : cases) {
        SCOPED_TRACE(best.toString());
        ScriptBench bench(menuOf(3, {{"Best Time Fire", best}}));
        // No step has been run: the marker must be there as soon as the scene has started.
        EXPECT_EQ(bench.actorsOfType(1136).size(), shown ? 1u : 0u);
    }
}

TEST(TimeTrialMenu, TheCursorFollowsTheSelectedEntry) {
    ScriptBench bench(menuOf(1));
    bench.step(2);
    auto cursor = bench.actorOfType(1182);
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->isAnchoredToScreen());
    // The cursor's stops are each offset from a base: 200 less 15 gives 185 for the start entry,
    // and 40 plus 28 gives 68 for the way back.
    EXPECT_EQ(bench.engine().getValue(MENU, "_GoX").toFloat(), 200 - 15);
    EXPECT_EQ(bench.engine().getValue(MENU, "_GoY").toFloat(), 112);
    EXPECT_EQ(bench.engine().getValue(MENU, "_BackX").toFloat(), 40 + 28);
    EXPECT_EQ(cursor->getX(), 185);
    EXPECT_EQ(cursor->getAnimation(), "1");
    // Right leads to the way back just as Left does in the test above: with two entries, either
    // direction reaches the other one.
    tap(bench, "Right");
    // One more step after the tap gives the cursor time to follow the new choice.
    bench.step();
    EXPECT_EQ(cursor->getX(), 68);
    EXPECT_EQ(cursor->getAnimation(), "2");
}

}  // namespace

}  // namespace time_trial_menu_test
