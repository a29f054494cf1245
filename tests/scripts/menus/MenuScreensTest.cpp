// The menu screens off the title: the return page keeps its cursor beside
// the return entry and goes back on a key's release; the erase question
// moves between its two choices and confirms once.

#include "MenuContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace menu_screens_test {

namespace {

using menutest::game;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// Both the return page and the erase question move an actor of this type, and the tests look it up
// by this number.
constexpr int CURSOR = 1182;

// The list has two entries so that a kept list (length 2) can be told from an erased one (length
// 0). An enterFade above 0 starts the scene in the middle of a transition.
BenchSetup at(int scene, double enterFade = 0) {
    return {.game = &game(), .scene = scene, .enterFade = enterFade,
            .attributes = {{"Levels Completed List", rt::Dynamic(rt::Array::of({rt::Dynamic(3), rt::Dynamic(0)}))}}};
}

TEST(ReturnPage, KeepsTheCursorBesideTheReturnEntry) {
    struct Case {
        int scene;
        double x;
        double y;
    };
    // The second case has no return entry to stand beside. The cursor is then expected at (0, 0),
    // but it must still take look "2" and go onto the HUD, and the scripts must not complain.
    for (const Case c : {Case{22, 128, 92}, Case{menutest::BARE_RETURN_PAGE, 0, 0}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench(at(c.scene));
        bench.step(2);
        auto cursor = bench.actorOfType(CURSOR);
        ASSERT_NE(cursor, nullptr);
        const auto v = ScriptBench::view(cursor);
        EXPECT_DOUBLE_EQ(v.x, c.x);
        EXPECT_DOUBLE_EQ(v.y, c.y);
        EXPECT_EQ(v.animation, "2");
        EXPECT_TRUE(v.onHud);
        // Nothing the scripts complain of (the engine's own notes aside).
        for (const auto& r : bench.log().all({.kind = "trace"})) {
            // rfind with position 0 can match only at the very start, so it gives 0 exactly when
            // the text begins with "No ". The next check searches the whole text instead.
            EXPECT_NE(r.name.rfind("No ", 0), 0u) << r.name;
            EXPECT_EQ(r.name.find("not a list"), std::string::npos) << r.name;
        }
    }
}

// The key is held for five steps without any effect, which shows that neither the press nor the
// holding counts. The step after the release must bring one switch to scene 2, with half a second
// of fade on both sides, and sound 547.
TEST(ReturnPage, ReturnsToTheTitleWhenAKeyIsLetGo) {
    for (const char* key : {"Enter", "Space", "Esc"}) {
        SCOPED_TRACE(key);
        ScriptBench bench(at(22));
        bench.step();
        bench.press(key);
        bench.step(5);
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        bench.release(key);
        bench.step();
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, 2);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547, .channel = 2}).size(), 1u);
    }
    // Here the page is still in its one-second fade when the key is let go, so the same press and
    // release must bring neither a switch nor a sound.
    ScriptBench bench(at(22, 1.0));
    bench.step();
    bench.press("Enter");
    bench.step();
    bench.release("Enter");
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
}

// A control tapped: down in one step, up in the next.
void tap(ScriptBench& bench, const std::string& control) {
    bench.press(control);
    // Without this step the press and the release would fall into the same step.
    bench.step();
    bench.release(control);
    bench.step();
}

// The choices stand at x 114 and x 174 with the same y. The cursor starts on the left one, so the
// first "Left" has nowhere to go and must stay silent.
TEST(EraseQuestion, TheArrowsMoveBetweenTheTwoChoices) {
    ScriptBench bench(at(112));
    bench.step();
    auto cursor = bench.actorOfType(CURSOR);
    ASSERT_NE(cursor, nullptr);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).x, 114);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).y, 115);
    EXPECT_FALSE(ScriptBench::view(cursor).onHud);
    tap(bench, "Left");
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    tap(bench, "Right");
    tap(bench, "Right");
    // Two taps to the right give one sound: the first moves the cursor to 174, the second finds it
    // at the end and neither wraps round nor plays again.
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1168, .channel = 1}).size(), 1u);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).x, 174);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).y, 115);
    tap(bench, "Left");
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1168}).size(), 2u);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).x, 114);
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
}

// Nothing is selected beforehand, so "Enter" and "Space" confirm the choice the cursor starts on,
// which keeps the progress. Unlike the return page, this screen acts on the press: the key is not
// released before the switch is checked.
TEST(EraseQuestion, KeepingOrCancellingGoesBackToTheOptions) {
    for (const char* key : {"Enter", "Space", "Esc"}) {
        SCOPED_TRACE(key);
        ScriptBench bench(at(112));
        bench.step();
        bench.press(key);
        bench.step();
        const auto switches = bench.log().all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, 88);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
        EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").asArray()->length(), 2);
    }
}

TEST(EraseQuestion, ErasingSavesOnceAndLeavesAfterTheSave) {
    ScriptBench bench(at(112));
    bench.step();
    // The list is fetched before erasing so that the test can later tell whether the same object
    // was emptied or a new one put in its place.
    const rt::ArrayPtr list = bench.engine().getGameAttribute("Levels Completed List").asArray();
    tap(bench, "Right");
    // Moving right played a sound; clearing the log keeps it out of the sequence compared below.
    bench.log().clear();
    // Both confirming keys go down in the same step. Two confirmations would show up as a second
    // "save" or "switch" in the list of kinds.
    bench.press("Enter");
    bench.press("Space");
    bench.step();
    bench.run(200);
    std::vector<std::string> kinds;
    for (const auto& r : bench.log().records())
        if (r.kind != "trace" && r.kind != "attribute" && r.kind != "camera") kinds.push_back(r.kind);
    // The records are compared in the order they were logged, so this checks the counts and also
    // that the save comes before the switch.
    EXPECT_EQ(kinds, (std::vector<std::string>{"save", "switch", "sound", "shake"})) << bench.log().text();
    // It must be the same array, now empty, so that anyone who already holds it sees the erased
    // progress too.
    EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").asArray(), list);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 548, .channel = 2}));
    EXPECT_EQ(bench.log().find({.kind = "switch"})->id, 88);
}

// The selection is 7, which matches neither choice. Arrows and confirming keys must then leave the
// cursor, the progress and the scene alone, while "Esc" does not depend on the selection.
TEST(EraseQuestion, AnOddSelectionOnlyLetsEscLeave) {
    ScriptBench bench(at(menutest::ODD_ERASE_SCREEN));
    bench.step();
    auto cursor = bench.actorOfType(CURSOR);
    ASSERT_NE(cursor, nullptr);
    for (const char* key : {"Left", "Right", "Enter", "Space"}) tap(bench, key);
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).x, 114);
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
    tap(bench, "Esc");
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
}

TEST(MenuScreens, TheOptionsScreensLookAtTheMiddle) {
    for (int scene : {88, 80}) {
        SCOPED_TRACE(scene);
        ScriptBench bench(at(scene));
        bench.step();
        const auto* camera = bench.log().find({.kind = "camera"});
        ASSERT_NE(camera, nullptr) << bench.log().text();
        // 160 and 90 are half of the 320 x 180 screen. The camera record carries scaled values,
        // hence the factor.
        EXPECT_DOUBLE_EQ(camera->x, 160 * com::tessary::Engine::SCALE);
        EXPECT_DOUBLE_EQ(camera->y, 90 * com::tessary::Engine::SCALE);
    }
    // Scene 111 serves as the contrast: it must not move the camera at all.
    ScriptBench bench(at(111));
    bench.step();
    EXPECT_TRUE(bench.log().hasNone({.kind = "camera"}));
}

}  // namespace

}  // namespace menu_screens_test
