// The plain mouse buttons (any release over them clicks): the stage and
// temple buttons' lock, the stage button's click with its counter, fade
// and later music, the back button's corner, the time-trial and trophy
// buttons, and the targets that name no scene.

#include "ButtonContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace scene_buttons_test {

namespace {

using namespace buttontest;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// Makes a new array on each call, so two benches never share a list through it. An empty
// initializer gives an empty list, which is not the same as the null used for "no list at all".
rt::Dynamic listOf(std::initializer_list<rt::Dynamic> entries) {
    auto list = rt::Array::make();
    for (const rt::Dynamic& e : entries) list->push(e);
    return rt::Dynamic(list);
}

// Returns "(gone)" for a missing actor, so the comparison fails with a readable text instead of
// reading through a null pointer.
std::string look(ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? ScriptBench::view(a).animation : "(gone)";
}

// Both attributes are set in every setup, so no test depends on what the content stores by
// default. With the defaults nothing is completed, which leaves the stage and temple buttons
// locked, and the counter starts at 0.
BenchSetup at(int scene, rt::Dynamic completed = listOf({}), double deaths = 0) {
    return {.game = &game(), .scene = scene, .attributes = {{"Levels Completed List", completed}, {"Death Counter", rt::Dynamic(deaths)}}};
}

TEST(StageButton, IsLockedUntilTheCompletedLevelsHoldItsNumber) {
    struct Case {
        const char* name;
        rt::Dynamic completed;
        const char* look;
    };
    // The button looks for 5. The list may hold it as an integer or as a float, since 5 and 5.0
    // must match alike. Look "3" is the locked one and "1" the idle one; a list without 5 and a
    // missing list both stay locked.
    const Case cases[] = {
        {"empty list", listOf({}), "3"},
        {"other levels", listOf({rt::Dynamic(4), rt::Dynamic(6)}), "3"},
        {"the integer 5", listOf({rt::Dynamic(5)}), "1"},
        {"the float 5.0", listOf({rt::Dynamic(5.0)}), "1"},
        {"no list at all", rt::Dynamic(), "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench(at(STAGE_SCENE, c.completed));
        bench.step();
        EXPECT_EQ(look(bench, STAGE), c.look);
    }
}

TEST(StageButton, ALockedButtonStaysLockedAndDoesNothing) {
    ScriptBench bench(at(STAGE_SCENE));
    bench.step();
    const double x = middleX(bench, STAGE), y = middleY(bench, STAGE);
    // Goes through hover, press and release one by one, because each of them changes an open
    // button's look or starts something, and a locked one must ignore all three.
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(look(bench, STAGE), "3");
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(look(bench, STAGE), "3");
    // An open button starts its music 900 after the click, so the run goes past that point before
    // the log is checked for sounds.
    bench.run(1500);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    EXPECT_DOUBLE_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 0);
}

TEST(StageButton, AClickCountsFadesSwitchesAndStartsTheLevelMusicLater) {
    ScriptBench bench(at(STAGE_SCENE, listOf({rt::Dynamic(5)}), 2));
    bench.step();
    using com::tessary::behavior::ScriptSound;
    // Gives channel 0 something to fade out. The sound is 9002 and not 9001, so the search for the
    // level music's loop below does not find this one.
    ScriptSound::loopSoundOnChannel(ScriptSound::getSound(9002), 0);
    const double x = middleX(bench, STAGE), y = middleY(bench, STAGE);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(look(bench, STAGE), "2");
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(look(bench, STAGE), "1");
    // Read right after the release's step, with no time passing before the run below, so the delay
    // of the music can be measured from it.
    const int clicked = bench.time();
    // One click takes the counter from 2 to 13, that is 11 more.
    EXPECT_DOUBLE_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 13);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    auto fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_NE(fade, nullptr) << bench.log().text();
    EXPECT_DOUBLE_EQ(fade->seconds, 0.8);
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, TARGET_A);
    EXPECT_EQ(switches[0].leave.kind, "FadeOutTransition");
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.0);
    EXPECT_EQ(switches[0].leave.colour, std::optional<std::uint32_t>(0u));
    EXPECT_EQ(switches[0].enter.kind, "FadeInTransition");
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
    // Long enough to reach the music at 900, and a second start within the remaining 300 would
    // break the count of one loop.
    bench.run(1200);
    auto loops = bench.log().all({.kind = "sound", .action = "loop", .id = 9001});
    ASSERT_EQ(loops.size(), 1u) << bench.log().text();
    EXPECT_EQ(loops[0].channel, 0);
    EXPECT_EQ(loops[0].time - clicked, 900);
}

TEST(StageButton, MouseSequences) {
    struct Case {
        const char* name;
        bool pressOnIt;
        bool leaveBeforeRelease;
        bool duringTransition;
        bool clicks;
    };
    // The release decides: a press elsewhere that is carried onto the button still clicks, while a
    // press on it that is released outside does not. During a transition even a full press and
    // release does nothing.
    const Case cases[] = {
        {"press elsewhere, carry on, release", false, false, false, true},
        {"press, leave, release outside", true, true, false, false},
        {"release during a transition", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench(at(STAGE_SCENE, listOf({rt::Dynamic(5)})));
        bench.step();
        const double x = middleX(bench, STAGE), y = middleY(bench, STAGE);
        // Starts a switch of the test's own with a fade of 2 seconds, so the few steps of mouse
        // input below all fall within it.
        if (c.duringTransition)
            com::tessary::behavior::ScriptScenes::switchScene(TARGET_B, com::tessary::behavior::ScriptScenes::createFadeOut(2, 0u), nullptr);
        bench.moveMouse(c.pressOnIt ? x : 10, c.pressOnIt ? y : 10);
        bench.step(2);
        bench.mouseDown(c.pressOnIt ? x : 10, c.pressOnIt ? y : 10);
        bench.step();
        // Carries the pointer onto the button, or 100 to the right of its middle when the case
        // leaves it. The button is still held down here.
        bench.moveMouse(x + (c.leaveBeforeRelease ? 100 : 0), y);
        bench.step(2);
        if (c.leaveBeforeRelease) {
            // The pressed look ends as soon as the pointer leaves, before the release.
            EXPECT_EQ(look(bench, STAGE), "1");
        }
        bench.mouseUp(x + (c.leaveBeforeRelease ? 100 : 0), y);
        bench.step();
        EXPECT_EQ(look(bench, STAGE), "1");
        EXPECT_EQ(bench.log().has({.kind = "sound", .action = "play", .id = 547}), c.clicks);
        // The test's own switch is in the log too, so the transition case expects 0 + 1 = 1, just
        // as a real click expects 1 + 0 = 1.
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), (c.clicks ? 1u : 0u) + (c.duringTransition ? 1u : 0u));
        bench.run(1000);
        EXPECT_EQ(bench.log().has({.kind = "sound", .action = "loop", .id = 9001}), c.clicks);
    }
}

TEST(StageButton, NoMusicWhenTheButtonGoesBeforeItsTimer) {
    ScriptBench bench(at(STAGE_SCENE, listOf({rt::Dynamic(5)})));
    bench.step();
    // Fetched before the click, so the test can recycle this very actor later.
    auto button = bench.actorOfType(STAGE);
    click(bench, STAGE);
    ASSERT_TRUE(bench.log().has({.kind = "switch"}));
    // At 500 the music is still 400 away. Recycling the button now and running 1000 more passes
    // the 900 mark, so a timer that outlived its button would show up as a loop.
    bench.run(500);
    com::tessary::behavior::ScriptActors::recycleActor(button);
    bench.run(1000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "loop"}));
}

TEST(SceneButtons, ATargetThatIsNoSceneDoesNothingWithOneTrace) {
    struct Case {
        int scene;
        int type;
    };
    // Level 5 is completed in both scenes, so the buttons are open and the target alone can be
    // what stops the click.
    for (const Case& c : {Case{STAGE_NO_TARGET, STAGE}, Case{STAGE_ODD_TARGET, STAGE}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench(at(c.scene, listOf({rt::Dynamic(5)})));
        bench.step();
        click(bench, c.type);
        bench.run(1500);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        // Not even the click's sound plays, so a click without a usable target has no partial
        // effect.
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        int traced = 0;
        // Each trace that holds the text adds 1 and any other adds 0. The sum must be exactly 1
        // after 1500, so the message may not repeat while the scene runs on.
        for (const auto& r : bench.log().all({.kind = "trace"})) traced += r.name.find("the click does nothing") != std::string::npos;
        EXPECT_EQ(traced, 1) << bench.log().text(true);
    }
}

TEST(TempleButton, ClicksWithoutCounterOrMusicOnceUnlocked) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "unlocked" : "locked");
        ScriptBench bench(at(TEMPLE_SCENE, open ? listOf({rt::Dynamic(5)}) : listOf({})));
        bench.step();
        EXPECT_EQ(look(bench, TEMPLE), open ? "1" : "3");
        click(bench, TEMPLE);
        EXPECT_EQ(look(bench, TEMPLE), open ? "1" : "3");
        bench.run(1500);
        auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), open ? 1u : 0u);
        // Counts sound records of every action, so the single click sound also rules out a fade
        // and a later loop.
        EXPECT_EQ(bench.log().all({.kind = "sound"}).size(), open ? 1u : 0u) << bench.log().text();
        // A locked button logs no switch, so reading switches[0] below would go past the end of an
        // empty list.
        if (!open) continue;
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
        EXPECT_EQ(switches[0].id, TARGET_B);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_DOUBLE_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 0);
    }
}

TEST(BackButton, SitsInTheBottomLeftCornerAndLeavesWithTheBackSound) {
    ScriptBench bench(at(BACK_SCENE));
    bench.step();
    // Moves the camera away from its start. A button placed in the level would no longer be at the
    // corner, so the position below holds only if it is tied to the screen.
    bench.engine().moveCamera(400, 300);
    bench.step(2);
    auto button = bench.actorOfType(BACK);
    ASSERT_NE(button, nullptr);
    const auto v = ScriptBench::view(button);
    EXPECT_TRUE(v.onHud);
    EXPECT_DOUBLE_EQ(v.x, 0);
    // The bottom edge is at 180 and the button sits 16 above it, at 164.
    EXPECT_DOUBLE_EQ(v.y, 180 - 16);
    EXPECT_EQ(v.indexInLayer, 0);
    click(bench, BACK);
    auto plays = bench.log().all({.kind = "sound", .action = "play"});
    // One sound in all, and it is 608, where the stage, temple and time-trial buttons play 547.
    ASSERT_EQ(plays.size(), 1u) << bench.log().text();
    EXPECT_EQ(plays[0].id, 608);
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, TARGET_C);
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
}

TEST(TimeTrialButton, PressLeaveReleaseSwitchesNothingAndAClickSwitches) {
    ScriptBench bench(at(TRIAL_SCENE));
    bench.step();
    EXPECT_EQ(bench.actorOfType(TROPHY), nullptr);
    EXPECT_EQ(look(bench, TRIAL), "1");
    const double x = middleX(bench, TRIAL), y = middleY(bench, TRIAL);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(look(bench, TRIAL), "2");
    // Leaves the button with the mouse still down, so the look must return to "1" and the release
    // outside must not count as a click.
    bench.moveMouse(x + 100, y + 60);
    bench.step(2);
    EXPECT_EQ(look(bench, TRIAL), "1");
    bench.mouseUp(x + 100, y + 60);
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    click(bench, TRIAL);
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, TARGET_A);
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    // A second click while the fade runs: the look only.
    click(bench, TRIAL);
    // The log is never cleared in this test, so one switch and one sound are the total for both
    // clicks.
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play"}).size(), 1u);
}

}  // namespace

}  // namespace scene_buttons_test
