// The menus' mouse buttons: where they place themselves, what a click does
// for each, and the press, leave and release sequences of the shared
// pattern with its transition and timing gates.

#include "MenuContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace menu_button_test {

namespace {

using menutest::click;
using menutest::game;
using menutest::labOf;
using menutest::MenuWatch;
using testsupport::BenchSetup;
using testsupport::RecordMatch;
using testsupport::ScriptBench;

// Builds a fresh script array on each call, so a button that changes its list cannot affect
// another bench.
rt::Dynamic listOf(std::initializer_list<int> entries) {
    auto list = rt::Array::make();
    for (int e : entries) list->push(rt::Dynamic(e));
    return rt::Dynamic(list);
}

// Opens the lone scene of a type with the given progress list. The default argument is evaluated
// anew at every call, so even the empty list is never shared between benches.
BenchSetup lab(int type, rt::Dynamic list = listOf({})) {
    return {.game = &game(), .scene = labOf(type), .attributes = {{"Levels Completed List", list}}};
}

// Covers both buttons that move themselves and buttons that stay where the scene puts them, such
// as 557 and 1230 at (100, 60). Edge places follow from the 32 x 16 size: 320 - 32 = 288, 180 - 16
// = 164, and 162 leaves a gap of 2.
TEST(MenuButtons, PlaceThemselvesOnTheScreen) {
    struct Case {
        int type;
        int scene;
        double x;
        double y;
        bool anchored;
    };
    // 1321 appears twice because its place depends on the scene. In the trial menu, which also
    // holds two 1128 actors, it moves from (10, 10) to (200, 54). Alone in its own scene it stays
    // at (100, 60).
    const Case cases[] = {
        {561, labOf(561), 144, 164, true},  {1228, labOf(1228), 288, 162, true}, {612, labOf(612), 288, 0, true},
        {555, labOf(555), 288, 164, false}, {553, labOf(555), 256, 164, false},  {1346, labOf(1346), 288, 0, true},
        {1172, labOf(1172), 282, 162, false}, {1170, labOf(1170), 6, 162, false}, {1321, menutest::TRIAL_MENU, 200, 54, false},
        {1321, labOf(1321), 100, 60, false}, {557, labOf(557), 100, 60, true},   {1230, labOf(1230), 100, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " in scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &game(), .scene = c.scene});
        bench.step(2);
        auto actor = bench.actorOfType(c.type);
        ASSERT_NE(actor, nullptr) << bench.log().text(true);
        const auto v = ScriptBench::view(actor);
        EXPECT_DOUBLE_EQ(v.x, c.x);
        EXPECT_DOUBLE_EQ(v.y, c.y);
        EXPECT_EQ(v.onHud, c.anchored);
        EXPECT_EQ(v.animation, "1");
    }
}

// An entry of 1004 in the progress list counts as the sand intro being seen, while a list holding
// only 3 does not. The marker 1312 must appear only in the second case.
TEST(MenuButtons, TheTempleEntryGoesToTheBottomOfItsLayerAndMarksANewArea) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "sand intro seen" : "sand intro not seen");
        ScriptBench bench(lab(1228, seen ? listOf({1004}) : listOf({3})));
        bench.step();
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(1228)).indexInLayer, 0);
        // The marker is not there after the first step in either case; it comes during the three
        // steps that follow.
        EXPECT_EQ(bench.actorOfType(1312), nullptr);
        bench.step(3);
        auto marker = bench.actorOfType(1312);
        if (seen) {
            EXPECT_EQ(marker, nullptr);
            continue;
        }
        ASSERT_NE(marker, nullptr) << bench.log().text();
        const auto m = ScriptBench::view(marker);
        // The button stands at (288, 162), so the marker sits one pixel to its left and one button
        // height of 16 above it.
        EXPECT_DOUBLE_EQ(m.x, 287);
        EXPECT_DOUBLE_EQ(m.y, 146);
        EXPECT_TRUE(m.onHud);
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = 1312}).size(), 1u);
    }
}

// What a click leads to: the sound and the switch, for each button.
struct Switch {
    int scene;
    // Seconds of the leaving fade, then of the entering one.
    double out;
    double in;
};

// Reads the whole log, so the bench must have made no other switch since it started or was last
// cleared. A failed ASSERT here leaves only this helper, and the calling test goes on.
void expectSwitch(ScriptBench& bench, const Switch& s) {
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    EXPECT_EQ(switches[0].id, s.scene);
    EXPECT_EQ(switches[0].leave.kind, "FadeOutTransition");
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, s.out);
    EXPECT_EQ(switches[0].leave.colour, std::optional<std::uint32_t>(0u));
    EXPECT_EQ(switches[0].enter.kind, "FadeInTransition");
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, s.in);
}

TEST(MenuButtons, AClickSwitchesWithTheClickSound) {
    struct Case {
        int type;
        Switch to;
    };
    const Case cases[] = {{1326, {112, 0.5, 0.5}}, {1330, {88, 0.5, 0.5}}, {1176, {88, 0.5, 0.5}}, {1178, {22, 0.5, 0.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptBench bench(lab(c.type));
        bench.step();
        click(bench, c.type);
        expectSwitch(bench, c.to);
        // The count and the match below work together: one sound was played in all, and it was 547
        // on channel 2.
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play"}).size(), 1u);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    }
}

// A 0 in the progress list marks the intro as seen. The buttons then take the short way, with
// half-second fades, and leave the music alone.
TEST(MenuButtons, TheStartButtonsGoToTheWorldSelectOnceTheIntroIsSeen) {
    for (int type : {1174, 561}) {
        SCOPED_TRACE(type);
        ScriptBench bench(lab(type, listOf({0})));
        bench.step();
        click(bench, type);
        expectSwitch(bench, {20, 0.5, 0.5});
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
        // Two seconds cover the moment at which the intro route would have started its music, so
        // silence on channel 0 is a real result and not a check made too early.
        bench.run(2000);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .channel = 0}));
    }
}

// On the intro route the old music fades for 1.3 s, the new loop starts 1.4 s after the click, and
// the leaving fade lasts 1.5 s. The loop therefore begins after the old music has faded out and
// before the scene is left.
TEST(MenuButtons, TheStartButtonsPlayTheIntroMusicBeforeTheLeavingFadeEnds) {
    // A missing list counts as one without the intro.
    for (int type : {1174, 561}) {
        for (bool missing : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (missing ? ", no list" : ", empty list"));
            ScriptBench bench(lab(type, missing ? rt::Dynamic() : listOf({})));
            bench.step();
            click(bench, type);
            expectSwitch(bench, {21, 1.5, 1.0});
            // The switch is logged at the click, so its time serves as the zero point for the
            // delay of the music.
            const int clickTime = bench.log().find({.kind = "switch"})->time;
            const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
            ASSERT_NE(fade, nullptr) << bench.log().text();
            EXPECT_DOUBLE_EQ(fade->seconds, 1.3);
            // 1600 ms go past both the 1400 ms delay and the end of the 1.5 s leaving fade.
            bench.run(1600);
            const auto* loop = bench.log().find({.kind = "sound", .action = "loop", .id = 607, .channel = 0});
            ASSERT_NE(loop, nullptr) << bench.log().text();
            EXPECT_EQ(loop->time - clickTime, 1400) << bench.log().text();
        }
    }
}

// The same two routes as for the start buttons, but decided by the entry 1004. With the sand intro
// unseen, the times are a 0.7 s music fade, the loop after 900 ms and a 1.0 s leaving fade, again
// in that order.
TEST(MenuButtons, TheSandTempleEntryLeadsToTheIntroUntilItIsSeen) {
    {
        ScriptBench bench(lab(1230, listOf({1004})));
        bench.step();
        click(bench, 1230);
        expectSwitch(bench, {96, 0.4, 0.4});
        bench.run(1500);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .channel = 0}));
    }
    ScriptBench bench(lab(1230));
    bench.step();
    click(bench, 1230);
    expectSwitch(bench, {105, 1.0, 1.0});
    const int clickTime = bench.log().find({.kind = "switch"})->time;
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->seconds, 0.7);
    bench.run(1100);
    const auto* loop = bench.log().find({.kind = "sound", .action = "loop", .id = 607, .channel = 0});
    ASSERT_NE(loop, nullptr) << bench.log().text();
    EXPECT_EQ(loop->time - clickTime, 900);
}

// The click sound has no fixed channel here. With every channel taken the sound is dropped, but
// the switch must happen all the same.
TEST(MenuButtons, TheTempleEntryPlaysOnAFreeChannelAndSwitchesWhenNoneIsFree) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "all channels busy" : "channels free");
        ScriptBench bench(lab(1228, listOf({1004})));
        bench.step();
        if (busy) {
            auto clip = com::tessary::behavior::ScriptSound::getSound(607);
            // Looping clips do not end by themselves, so no channel becomes free before the click.
            for (int ch = 0; ch < com::tessary::behavior::Script::CHANNELS; ++ch)
                com::tessary::behavior::ScriptSound::loopSoundOnChannel(clip, ch);
        }
        bench.log().clear();
        click(bench, 1228);
        expectSwitch(bench, {95, 0.5, 0.5});
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 608}).size(), busy ? 0u : 1u) << bench.log().text();
    }
}

// The button only plays its sound and raises the scene's "Test" event, which the watch counts. It
// makes no switch itself.
TEST(MenuButtons, TheTimeTrialStartTellsTheScene) {
    MenuWatch::forget();
    ScriptBench bench({.game = &game(), .scene = menutest::TRIAL_MENU});
    bench.step();
    click(bench, 1321);
    EXPECT_EQ(MenuWatch::tests, 1);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1121, .channel = 2}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

// Three kinds of starting value are tried, because the attribute need not hold a list. In each
// case it must end up as an empty list.
TEST(MenuButtons, TheEraseButtonEmptiesTheProgressSavesAndThenLeaves) {
    struct Case {
        const char* name;
        rt::Dynamic list;
    };
    const Case cases[] = {{"a list", listOf({3, 0})}, {"a text", rt::Dynamic("x")}, {"nothing", rt::Dynamic()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench(lab(1332, c.list));
        bench.step();
        bench.log().clear();
        click(bench, 1332);
        const auto& records = bench.log().records();
        std::vector<std::string> kinds;
        // Trace and attribute records are left out, so that the comparison covers just the order
        // of the visible effects: the save comes before the switch, then the sound and the shake.
        for (const auto& r : records)
            if (r.kind != "trace" && r.kind != "attribute") kinds.push_back(r.kind);
        EXPECT_EQ(kinds, (std::vector<std::string>{"save", "switch", "sound", "shake"})) << bench.log().text();
        expectSwitch(bench, {88, 0.5, 0.5});
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 2}));
        const auto* shake = bench.log().find({.kind = "shake"});
        ASSERT_NE(shake, nullptr);
        EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.02);
        EXPECT_DOUBLE_EQ(shake->seconds, 0.5);
        const rt::Dynamic now = bench.engine().getGameAttribute("Levels Completed List");
        ASSERT_NE(now.asArray(), nullptr);
        EXPECT_TRUE(now.asArray()->empty());
        // An existing list is emptied in place, so other holders of the same array see it empty
        // too. A text or a null has no array to keep and is replaced by one.
        if (c.list.asArray()) {
            EXPECT_EQ(now.asArray(), c.list.asArray()) << "the same list object";
        }
    }
}

// The failure is switched on only after the scene has started, so it hits the save made by the
// click. The button does not wait for a good result before it leaves.
TEST(MenuButtons, TheEraseButtonLeavesAlsoWhenTheSaveFails) {
    ScriptBench bench(lab(1332, listOf({5})));
    bench.step();
    bench.failSaves(true);
    click(bench, 1332);
    const auto* save = bench.log().find({.kind = "save"});
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->ok);
    expectSwitch(bench, {88, 0.5, 0.5});
}

TEST(MenuButtons, TheQuitEntryAsksToExitWithoutASound) {
    ScriptBench bench(lab(1180));
    bench.step();
    click(bench, 1180);
    EXPECT_TRUE(bench.log().has({.kind = "exit"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
}

// The shared pattern's mouse sequences.
class PatternButton : public ::testing::TestWithParam<int> {};

// The list marks both intros as seen, so the temple entries take their plain route. Moving away
// restores look "1" while the button is still held, and the release at (5, 5), clear of every
// button tested, must not count as a click.
TEST_P(PatternButton, PressedThenLeftShowsThePressedLookAndDoesNothing) {
    const int type = GetParam();
    ScriptBench bench(lab(type, listOf({0, 1004})));
    bench.step();
    const double x = menutest::middleX(bench, type), y = menutest::middleY(bench, type);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(type)).animation, "2");
    bench.moveMouse(5, 5);
    bench.step(2);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(type)).animation, "1");
    bench.mouseUp(5, 5);
    bench.step(3);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
}

// A press outside followed by a release on the button still acts, because the release alone
// decides. Look "2" needs a press made on the button itself, so it must not show during the drag.
TEST_P(PatternButton, AReleaseCarriedOntoTheButtonClicksWithoutThePressedLook) {
    const int type = GetParam();
    MenuWatch::forget();
    ScriptBench bench(lab(type, listOf({0, 1004})));
    // Type 612 ignores clicks soon after its start, so every button is given 600 ms before the
    // sequence begins.
    bench.run(600);
    const double x = menutest::middleX(bench, type), y = menutest::middleY(bench, type);
    bench.mouseDown(5, 5);
    bench.step();
    bench.moveMouse(x, y);
    for (int i = 0; i < 3; ++i) {
        bench.step();
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(type)).animation, "1");
    }
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(type)).animation, "1");
    // The buttons leave different traces: some switch scenes, 1154 and 1321 only make a sound, and
    // 612 only sends Esc to the watch. Any one of the three counts as having acted.
    const bool acted = !bench.log().all({.kind = "switch"}).empty() || !bench.log().all({.kind = "sound"}).empty() || !MenuWatch::esc.empty();
    EXPECT_TRUE(acted) << bench.log().text();
}

// The 600 ms wait matters here too. Without it, 612 would stay silent because of its own delay,
// and the test would pass without showing that disabling works.
TEST_P(PatternButton, DisabledItHearsNothing) {
    const int type = GetParam();
    MenuWatch::forget();
    ScriptBench bench(lab(type, listOf({0, 1004})));
    bench.run(600);
    auto actor = bench.actorOfType(type);
    // The behaviour is found by name, which must match the "Events " plus type that the test
    // content gives it.
    actor->disableBehavior("Events " + std::to_string(type));
    const double x = menutest::middleX(bench, type), y = menutest::middleY(bench, type);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(ScriptBench::view(actor).animation, "1");
    bench.mouseUp(x, y);
    bench.step(3);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    EXPECT_TRUE(MenuWatch::esc.empty());
}

INSTANTIATE_TEST_SUITE_P(MenuButtons, PatternButton, ::testing::Values(561, 1230, 1228, 1321, 1154, 612));

// The five steps of this sequence take about 50 ms, well inside the one-second entering fade. 612
// is left out because it acts during a transition as well.
TEST(MenuButtons, AReleaseDuringATransitionOnlyRestoresTheLook) {
    // Pattern buttons reset their look; the title entries and the plain
    // release buttons do nothing; 1154 keeps its sound back.
    for (int type : {561, 1230, 1228, 1321, 1154, 1174, 1176, 1178, 1180, 1326, 1330, 1332}) {
        SCOPED_TRACE(type);
        MenuWatch::forget();
        ScriptBench bench({.game = &game(), .scene = labOf(type), .enterFade = 1.0});
        bench.step();
        const double x = menutest::middleX(bench, type), y = menutest::middleY(bench, type);
        bench.moveMouse(x, y);
        bench.step();
        bench.mouseDown(x, y);
        bench.step();
        bench.mouseUp(x, y);
        bench.step();
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(type)).animation, "1");
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "exit"}));
        EXPECT_EQ(MenuWatch::tests, 0);
    }
}

TEST(MenuButtons, ThePlainButtonPlaysItsClickOutsideATransition) {
    ScriptBench bench(lab(1154));
    bench.step();
    click(bench, 1154);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(1154)).animation, "1");
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547, .channel = 2}).size(), 1u);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

// The button takes no click at about 400 ms but does at 600 ms. Hiding the controls only stops it
// being drawn; a click on its place still releases Esc.
TEST(MenuButtons, TheEscButtonReleasesEscOnceItCanBePressed) {
    struct Case {
        int clickAt;
        bool hideControls;
        bool releases;
    };
    const Case cases[] = {{400, false, false}, {600, false, true}, {600, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("click at " + std::to_string(c.clickAt) + (c.hideControls ? ", controls hidden" : ""));
        MenuWatch::forget();
        ScriptBench bench({.game = &game(), .scene = labOf(612), .attributes = {{"Hide Controls", c.hideControls}}});
        bench.step();
        auto button = bench.actorOfType(612);
        EXPECT_EQ(button->drawActor, !c.hideControls);
        // The 40 ms taken off are the first step above plus the three steps of the click up to the
        // press: 10 + 360 + 30 = 400. The release is heard one step later.
        bench.run(c.clickAt - 40);
        click(bench, 612);
        EXPECT_EQ(ScriptBench::view(button).animation, "1");
        ASSERT_EQ(MenuWatch::esc.size(), c.releases ? 1u : 0u);
        if (c.releases) {
            // The button sends only the release half of the key, with no press before it.
            EXPECT_FALSE(MenuWatch::esc[0].pressed);
            EXPECT_TRUE(MenuWatch::esc[0].released);
        }
    }
}

// The click comes at about 600 ms, past the button's own delay but still within the two-second
// fade, so only the transition could have held it back.
TEST(MenuButtons, TheEscButtonIgnoresATransition) {
    MenuWatch::forget();
    ScriptBench bench({.game = &game(), .scene = labOf(612), .enterFade = 2.0});
    bench.run(600);
    click(bench, 612);
    EXPECT_EQ(MenuWatch::esc.size(), 1u);
}

}  // namespace

}  // namespace menu_button_test
