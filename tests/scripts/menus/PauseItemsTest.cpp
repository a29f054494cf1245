// The pause menu's items: where they stand, where Quit leads, and what
// Resume, Quit and Retry do by mouse and by the keyboard's events.

#include "HudContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "scripts/menus/PauseItems.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pause_items_test {

namespace {

using com::tessary::Engine;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptScenes;
using hudtest::click;
using hudtest::game;
using hudtest::tap;
using scripts::menus::PauseItems;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

using Attributes = std::vector<std::pair<std::string, rt::Dynamic>>;

// The level with its pause menu open.
struct PausedLevel {
    // The bench takes over the attributes, so a case can start its game with a count or a mode
    // already stored. The steps before Esc let the level run first. Tests that use this struct
    // start with the menu already up and the engine paused.
    explicit PausedLevel(Attributes attributes = {}) : bench({.game = &game(), .scene = hudtest::LEVEL, .attributes = std::move(attributes)}) {
        bench.step(2);
        tap(bench, "Esc");
        bench.step();
    }
    // The tests step, click and read through this bench directly. It lives exactly as long as the
    // PausedLevel, so a reference taken to it must not outlive that object.
    ScriptBench bench;
};

// Gives the animation's name, or "(none)" when no actor of the type exists, so a missing item
// shows up as a failed comparison and not as a null access.
std::string lookOf(ScriptBench& bench, int type) {
    auto a = bench.actorOfType(type);
    return a ? ScriptBench::view(a).animation : "(none)";
}

TEST(PauseItems, QuitLeadsToTheWorldsLevelSelectOrTimeTrialScreen) {
    struct Case {
        rt::Dynamic level;
        double trialMode;
        int scene;
    };
    // A time trial mode other than 0 overrides the level: level 15 leads to 30 with mode 0, but to
    // 82 with mode 2 and 85 with mode 5. Text that is no number ends at 20, as levels 51, 55 and
    // 205 do, while null ends at 23, as level 0 does.
    const Case cases[] = {{15, 0, 30},     {15, 2, 82},  {15, 5, 85},  {1004, 0, 96}, {205, 0, 20},       {55, 0, 20},
                          {0, 0, 23},      {0, 1, 81},   {40, 4, 84},  {101, 0, 23},  {202, 3, 82},       {103, 0, 46},
                          {204, 0, 62},    {105, 6, 104}, {50, 0, 96}, {51, 0, 20},   {rt::Dynamic("abc"), 0, 20},
                          {rt::Dynamic(), 0, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + c.level.toString() + ", time trial " + std::to_string(c.trialMode));
        // quitTarget takes plain numbers, so the stored value goes through asNumber first. That
        // way the text and null cases cover the conversion as well as the choice of scene.
        EXPECT_EQ(PauseItems::quitTarget(com::tessary::behavior::ScriptValues::asNumber(c.level), c.trialMode), c.scene);
    }
}

TEST(PauseItems, StandAroundTheBottomCentreOfTheScreen) {
    PausedLevel level;
    ASSERT_TRUE(Engine::isPaused());
    struct Case {
        int type;
        double x, y;
    };
    // Resume (620) is the middle of its row, with Quit (618) and Retry (622) 48 to either side:
    // 144 - 48 = 96 and 144 + 48 = 192.
    const Case cases[] = {{616, 144, 82}, {620, 144, 148}, {618, 96, 148}, {622, 192, 148}, {1093, 128, 4}, {1095, 160, 4}, {614, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto a = level.bench.actorOfType(c.type);
        ASSERT_NE(a, nullptr) << level.bench.log().text(true);
        const auto v = ScriptBench::view(a);
        EXPECT_DOUBLE_EQ(v.x, c.x);
        EXPECT_DOUBLE_EQ(v.y, c.y);
        EXPECT_TRUE(v.onHud);
    }
    // Quit holds the level's number in its own behavior. The 15 read here is what makes a later
    // click on it lead to scene 30.
    EXPECT_DOUBLE_EQ(level.bench.actorOfType(618)->getValue("Events 618", "_LevelNumber").toFloat(), 15);
}

TEST(PauseItems, ResumeByMouseResumesWhereverTheKeyboardCursorIs) {
    PausedLevel level;
    auto& bench = level.bench;
    // Moves the cursor off Resume: _Position becomes 2 here, and 4 after Right in the Retry test.
    // If the click followed the cursor and not the mouse, the item would not resume.
    tap(bench, "Left");
    ASSERT_EQ(Script::getValueForScene(PauseItems::SCENE_FUNCTIONS, "_Position").toFloat(), 2);
    // Drops what opening the menu and moving the cursor logged, so the checks below see the
    // click's records alone.
    bench.log().clear();
    click(bench, 620);
    EXPECT_FALSE(Engine::isPaused()) << bench.log().text(true);
    // Resuming also takes the menu's actors away, and they are already gone when the click
    // returns.
    EXPECT_EQ(bench.actorOfType(620), nullptr);
    EXPECT_EQ(bench.actorOfType(618), nullptr);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
}

TEST(PauseItems, QuitFadesOutThenLoopsTheMenuMusicAndUnpausesDuringTheFade) {
    PausedLevel level;
    auto& bench = level.bench;
    bench.log().clear();
    click(bench, 618);
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text(true);
    EXPECT_EQ(switches[0].id, 30);
    // Quit goes to another scene; Retry is the one whose switch is marked as a reload.
    EXPECT_FALSE(switches[0].reload);
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.0);
    // The comparison is with a filled optional, so a transition without a colour fails here even
    // though the expected colour is 0.
    EXPECT_EQ(switches[0].leave.colour, std::optional<std::uint32_t>(0u));
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
    EXPECT_EQ(switches[0].enter.colour, std::optional<std::uint32_t>(0u));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 608, .channel = 2}));
    const auto* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->seconds, 0.8);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(618)).animation, "1");

    // A second release during the fade only resets the look.
    const double x = hudtest::middleX(bench, 618), y = hudtest::middleY(bench, 618);
    // Press and release each get a step of their own, so the item handles them one after the other
    // while the first click's fade is still running.
    bench.mouseDown(x, y);
    bench.step();
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(lookOf(bench, 618), "1");
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 608}).size(), 1u);
    // The click itself does not end the pause. The game stays paused until the later moment that
    // the loop below waits for.
    EXPECT_TRUE(Engine::isPaused());

    const testsupport::BenchRecord* loop = nullptr;
    // Steps until the menu music's record appears and stops in that same step, so the pause and
    // transition checks below describe the moment the music starts. The limit of 120 steps turns
    // music that never comes into a failure and not an endless loop.
    for (int i = 0; i < 120 && !loop; ++i) {
        bench.step();
        loop = bench.log().find({.kind = "sound", .action = "loop", .id = 597, .channel = 0});
    }
    ASSERT_NE(loop, nullptr) << bench.log().text();
    // The music starts 900 after the switch was logged, before the leaving fade of 1.0 second has
    // ended. That is why the transition must still be running although the pause is over.
    EXPECT_EQ(loop->time - switches[0].time, 900);
    EXPECT_FALSE(Engine::isPaused());
    EXPECT_TRUE(ScriptScenes::isTransitioning());
}

TEST(PauseItems, QuitInATimeTrialLeadsToItsScreen) {
    PausedLevel level({{"Time Trial Mode", 2}});
    click(level.bench, 618);
    ASSERT_NE(level.bench.log().find({.kind = "switch"}), nullptr);
    // The same level without a time trial leads to 30, so 82 shows that the click reads the mode
    // from the game's attributes.
    EXPECT_EQ(level.bench.log().find({.kind = "switch"})->id, 82);
}

TEST(PauseItems, RetryReloadsOnceAndCountsOneDeath) {
    struct Case {
        const char* name;
        bool byMouse;
        rt::Dynamic deaths;  // null: none stored
        double after;
    };
    // Mouse and keyboard must count alike: no count becomes 1 and 4 becomes 5. A stored text such
    // as "x" is treated as no count, so it also ends at 1.
    const Case cases[] = {{"mouse, no count yet", true, rt::Dynamic(), 1}, {"mouse, 4", true, rt::Dynamic(4), 5},
                          {"keyboard, no count yet", false, rt::Dynamic(), 1}, {"keyboard, 4", false, rt::Dynamic(4), 5},
                          {"mouse, a damaged count", true, rt::Dynamic("x"), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attributes attributes;
        // A null case leaves the attribute out of the bench's setup altogether, so it tests an
        // absent count and not a stored null.
        if (!c.deaths.isNull()) attributes.emplace_back("Death Counter", c.deaths);
        PausedLevel level(attributes);
        auto& bench = level.bench;
        bench.log().clear();
        if (c.byMouse) {
            click(bench, 622);
        } else {
            tap(bench, "Right");
            ASSERT_EQ(Script::getValueForScene(PauseItems::SCENE_FUNCTIONS, "_Position").toFloat(), 4);
            tap(bench, "Enter");
        }
        auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text(true);
        EXPECT_TRUE(switches[0].reload);
        // The fade's colour is the one difference between the two ways to retry; times, sound and
        // count are the same.
        const std::uint32_t colour = c.byMouse ? PauseItems::RETRY_BY_MOUSE_COLOUR : 0u;
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
        EXPECT_EQ(switches[0].leave.colour, std::optional<std::uint32_t>(colour));
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_EQ(switches[0].enter.colour, std::optional<std::uint32_t>(colour));
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 608, .channel = 2}));
        auto writes = bench.log().all({.kind = "attribute", .name = "Death Counter"});
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_DOUBLE_EQ(writes[0].value.toFloat(), c.after);
        // toFloat alone could hide a number kept as text, so the written value's kind is checked
        // too.
        EXPECT_TRUE(writes[0].value.isNumeric());
        // Leaving takes 0.5 seconds and entering 0.4, so 1500 is enough for the reload to finish.
        // The count is then checked again, because the reloaded level must not add a second death.
        bench.run(1500);
        EXPECT_FALSE(Engine::isPaused());
        EXPECT_FALSE(ScriptScenes::isTransitioning());
        EXPECT_EQ(bench.log().all({.kind = "attribute", .name = "Death Counter"}).size(), 1u);
        EXPECT_EQ(bench.actorOfType(622), nullptr) << "the reloaded level starts unpaused, without its menu";
    }
}

TEST(PauseItems, TwoQuickReleasesRetryOnceAndTheHoverLooksStop) {
    PausedLevel level;
    auto& bench = level.bench;
    click(bench, 622);
    const double x = hudtest::middleX(bench, 622), y = hudtest::middleY(bench, 622);
    // The first click has already retried, and this press comes in the next step, inside the 0.5
    // second fade.
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(lookOf(bench, 622), "1") << "no pressed look once retried";
    bench.mouseUp(x, y);
    bench.step();
    EXPECT_EQ(lookOf(bench, 622), "1");
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "attribute", .name = "Death Counter"}).size(), 1u);
}

TEST(PauseItems, AQuitItemSetQuitingNeitherHoversNorQuits) {
    PausedLevel level;
    auto& bench = level.bench;
    auto quit = bench.actorOfType(618);
    ASSERT_NE(quit, nullptr);
    // Sets the flag by hand while no switch is running, so the item's own check of it is the only
    // thing that can hold back the hover and the quit.
    quit->setValue("Events 618", "_Quiting", rt::Dynamic(true));
    const double x = hudtest::middleX(bench, 618), y = hudtest::middleY(bench, 618);
    bench.moveMouse(x, y);
    bench.step(2);
    bench.mouseDown(x, y);
    bench.step();
    EXPECT_EQ(lookOf(bench, 618), "1");
    bench.mouseUp(x, y);
    bench.step();
    // The shout reaches the item without the mouse. The log is never cleared in this test, so the
    // check below covers both the release and this event.
    quit->shout("_customEvent_Quiting", nullptr);
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(Engine::isPaused());
}

TEST(PauseItems, WithoutTheSceneFunctionsQuitReadsLevelZeroAndResumeChangesNothing) {
    ScriptBench bench({.game = &game(), .scene = hudtest::NO_FUNCTIONS});
    bench.step();
    EXPECT_TRUE(bench.log().has({.kind = "trace", .name = "Warning: Behavior does not exist - Scene Functions Behavior"}));
    auto quit = bench.actorOfType(618);
    ASSERT_NE(quit, nullptr);
    // Without the scene's behavior the level number falls back to 0, which the table of quitTarget
    // sends to 23, the scene expected at the end.
    EXPECT_DOUBLE_EQ(quit->getValue("Events 618", "_LevelNumber").toFloat(), 0);
    // Resume is clicked before Quit because Quit starts a switch. Here Resume still plays its
    // sound but leads nowhere.
    click(bench, 620);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
    click(bench, 618);
    ASSERT_NE(bench.log().find({.kind = "switch"}), nullptr);
    EXPECT_EQ(bench.log().find({.kind = "switch"})->id, 23);
}

TEST(PauseItems, DisabledTheyHearNoMouse) {
    for (int type : {620, 618, 622}) {
        SCOPED_TRACE(type);
        // Each type gets a fresh level, so neither the disabled behavior nor the click carries
        // over to the next type.
        PausedLevel level;
        auto& bench = level.bench;
        bench.actorOfType(type)->disableBehavior("Events " + std::to_string(type));
        bench.log().clear();
        click(bench, type);
        EXPECT_TRUE(Engine::isPaused());
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    }
}

}  // namespace

}  // namespace pause_items_test
