// The temple screens' keyboard menus: which entry opens with which
// progress list, the arrows, the Sand temple's story on the first visit,
// and the cursor following the entry actors, the anchored and the others,
// with the view moved.

#include "SelectKeysContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace temple_screens_test {

namespace {

using testsupport::BenchRecord;
using testsupport::ScriptBench;

constexpr const char* MENU = "Temple Menu";
constexpr int CURSOR = 1166;
// The entry actors' frames are 32 x 16.
constexpr double HALF_W = 16, HALF_H = 8;

double position(ScriptBench& bench) { return bench.engine().getValue(MENU, "Position").toFloat(); }
// The value is written as "_SelectNumber" and read back as "Position"; the tests treat the two
// names as one value. Writing it skips the arrow keys, so no move sound is made and no range is
// checked.
void setPosition(ScriptBench& bench, double n) { bench.engine().setValue(MENU, "_SelectNumber", rt::Dynamic(n)); }
// True once an entry has been accepted, and from then on further presses do nothing. It must stay
// false after a locked entry or a missing target, or the menu would be stuck.
bool latched(ScriptBench& bench) { return bench.engine().getValue(MENU, "Transitioning").toBool(); }

using selecttest::tap;

rt::Dynamic progress(std::initializer_list<rt::Dynamic> numbers) { return rt::Dynamic(rt::Array::of(numbers)); }

TEST(TempleScreens, TheFirstScreensEntriesOpenByTheProgressList) {
    struct Case {
        const char* name;
        std::optional<rt::Dynamic> list;  // unset: absent
        int entry;
        int scene;  // -1: locked
    };
    // Entry 1 opens on 0, or on an empty or absent list, so [101] locks it. Entries 2, 3 and 4
    // need 101, 102 and 103. Entries 0, 5 and 6 open with any list here, and 5 even when the
    // attribute is the number 3, which locks entry 1.
    const Case cases[] = {
        {"empty", progress({}), 1, 23},          {"absent", std::nullopt, 1, 23},       {"[0]", progress({0}), 1, 23},
        {"[0]", progress({0}), 2, -1},           {"[0, 101]", progress({0, 101}), 2, 30}, {"[101]", progress({101}), 1, -1},
        {"[0, 102]", progress({0, 102}), 3, 46}, {"[0, 101]", progress({0, 101}), 3, -1}, {"[103]", progress({103}), 4, 62},
        {"empty", progress({}), 4, -1},          {"empty", progress({}), 5, 95},        {"[101]", progress({101}), 5, 95},
        {"empty", progress({}), 6, 85},          {"[7]", progress({7}), 6, 85},         {"empty", progress({}), 0, 2},
        {"[101]", progress({101}), 0, 2},        {"no list", rt::Dynamic(3), 1, -1},     {"no list", rt::Dynamic(3), 5, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", entry " + std::to_string(c.entry));
        testsupport::BenchSetup setup{.game = &selecttest::selectsGame(), .scene = 20};
        if (c.list) setup.attributes.emplace_back("Levels Completed List", *c.list);
        ScriptBench bench(setup);
        // Leaving the attribute out of the setup would keep the game's default, so an absent list
        // has to be written as null once the bench is built.
        if (!c.list) bench.engine().setGameAttribute("Levels Completed List", rt::Dynamic());
        setPosition(bench, c.entry);
        bench.step();
        bench.log().clear();
        // The press is handled one 10 ms step from now, and the switch has to carry that same
        // time: it is asked for at once, with no timer between.
        const int pressedAt = bench.time() + 10;
        tap(bench, "Enter");
        const auto switches = bench.log().all({.kind = "switch"});
        // A locked entry is silent and does not latch, so the next press is judged afresh.
        if (c.scene < 0) {
            EXPECT_TRUE(switches.empty()) << bench.log().text();
            EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
            EXPECT_FALSE(latched(bench));
            continue;
        }
        ASSERT_EQ(switches.size(), 1u) << bench.log().text();
        EXPECT_EQ(switches[0].id, c.scene);
        EXPECT_EQ(switches[0].time, pressedAt);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_EQ(switches[0].leave.colour, 0u);
        const auto sounds = bench.log().all({.kind = "sound"});
        ASSERT_EQ(sounds.size(), 1u) << bench.log().text();
        EXPECT_EQ(sounds[0].id, 547);
        // Channel 1, so the sound does not cut off the music, which plays on channel 0.
        EXPECT_EQ(sounds[0].channel, 1);
        EXPECT_TRUE(latched(bench));
    }
}

TEST(TempleScreens, ALockedTempleIsCheckedAgainOnEachPressAndAnOpenOneThenWorks) {
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 20, .attributes = {{"Levels Completed List", progress({101})}}});
    bench.step();
    // Enter and Space both act on the entry, and neither refusal may latch the menu, or the
    // presses after the arrow would be lost.
    tap(bench, "Enter");  // entry 1, locked without 0
    tap(bench, "Space");
    EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
    EXPECT_FALSE(latched(bench));
    tap(bench, "Right");  // entry 2: 101 opens it
    // Space opens the temple and latches the menu, so the Enter after it is ignored. That is why
    // exactly one switch is expected from two presses.
    tap(bench, "Space");
    tap(bench, "Enter");
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    EXPECT_EQ(switches[0].id, 30);
}

TEST(TempleScreens, ArrowsMoveWithoutWrappingAndSoundOnlyWhenTheyMove) {
    struct Case {
        int scene;
        double from;
        const char* arrow;
        double to;  // after the press and the next frame
        bool sound;
    };
    // In scene 20 Left and Right stop at 0 and 6. Up goes from 0 to 1 and from 1 to 5 straight to
    // 6; Down goes from 6 to 5 and from 1 to 0. Scene 95 has only 0 and 1, and there Right or Up
    // at 1 ends on 0, which counts as a move and sounds.
    const Case cases[] = {
        {20, 0, "Left", 0, false},  {20, 3, "Left", 2, true},   {20, 6, "Right", 6, false}, {20, 5, "Right", 6, true},
        {20, 0, "Right", 1, true},  {20, 0, "Up", 1, true},     {20, 1, "Up", 6, true},     {20, 3, "Up", 6, true},
        {20, 5, "Up", 6, true},     {20, 6, "Up", 6, false},    {20, 6, "Down", 5, true},   {20, 1, "Down", 0, true},
        {20, 0, "Down", 0, false},  {95, 0, "Left", 0, false},  {95, 0, "Down", 0, false},  {95, 1, "Left", 0, true},
        {95, 1, "Down", 0, true},   {95, 0, "Right", 1, true},  {95, 0, "Up", 1, true},     {95, 1, "Right", 0, true},
        {95, 1, "Up", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", " + c.arrow + " from " + std::to_string(c.from));
        ScriptBench bench({.game = &selecttest::selectsGame(), .scene = c.scene});
        setPosition(bench, c.from);
        bench.step();
        bench.log().clear();
        selecttest::keyDown(bench, c.arrow);
        // Two steps: one for the press, and one more frame in which a position past the last entry
        // is brought back before it is compared.
        bench.step();
        bench.step();
        EXPECT_EQ(position(bench), c.to);
        const auto sounds = bench.log().all({.kind = "sound"});
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u) << bench.log().text();
        if (c.sound) {
            EXPECT_EQ(sounds[0].id, 1168);
            EXPECT_EQ(sounds[0].channel, 1);
        }
    }
}

TEST(TempleScreens, TheSecondScreensRightAtTheTempleFoldsBackToTheBackEntryOneFrameLater) {
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 95});
    // No position is set: the screen opens on entry 1, the temple, so a single Right already goes
    // past the last entry.
    bench.step();
    selecttest::keyDown(bench, "Right");
    bench.step();  // the press, then this step's frame folds it
    EXPECT_EQ(position(bench), 0);
    // The position is folded by now, but the cursor is placed from it a frame later. The back
    // entry stands at 20, 20 and is 32 x 16, so its centre is 36, 28.
    bench.step();
    const auto view = ScriptBench::view(bench.actorOfType(CURSOR));
    EXPECT_DOUBLE_EQ(view.x, 20 + HALF_W) << "on the back entry's centre";
    EXPECT_DOUBLE_EQ(view.y, 20 + HALF_H);
}

TEST(TempleScreens, TheSandTemplePlaysItsStoryOnTheFirstVisit) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "story seen" : "first visit");
        ScriptBench bench({.game = &selecttest::selectsGame(),
                           .scene = 95,
                           .attributes = {{"Levels Completed List", seen ? progress({1004}) : progress({})}}});
        bench.step();
        const int pressedAt = bench.time() + 10;
        selecttest::keyDown(bench, "Enter");
        // 95 steps of 10 ms reach 950 ms. The story's music starts 900 ms after the press, which
        // is 910 ms from here, so a shorter run would miss it.
        bench.step(95);
        const auto& log = bench.log();
        const auto switches = log.all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u) << log.text();
        EXPECT_EQ(log.all({.kind = "sound", .action = "play", .id = 547, .channel = 1}).size(), 1u);
        const auto fades = log.all({.kind = "sound", .action = "fade out", .channel = 0});
        const auto loops = log.all({.kind = "sound", .action = "loop", .channel = 0});
        // A later visit goes straight to scene 96 with the short fades and leaves channel 0 alone,
        // so the menu's music plays on.
        if (seen) {
            EXPECT_EQ(switches[0].id, 96);
            EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.4);
            EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
            EXPECT_TRUE(fades.empty());
            EXPECT_TRUE(loops.empty());
            continue;
        }
        EXPECT_EQ(switches[0].id, 105);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.0);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 1.0);
        ASSERT_EQ(fades.size(), 1u) << log.text();
        EXPECT_DOUBLE_EQ(fades[0].seconds, 0.7);
        ASSERT_EQ(loops.size(), 1u) << log.text();
        EXPECT_EQ(loops[0].id, 607);
        // The new loop waits 900 ms, longer than the 0.7 second fade-out of the old music on the
        // same channel.
        EXPECT_EQ(loops[0].time, pressedAt + 900);
    }
}

TEST(TempleScreens, TheCursorFollowsEachEntryActorWithTheViewMoved) {
    ScriptBench bench({.game = &selecttest::selectsGame(), .scene = 20});
    auto& engine = bench.engine();
    // The back, further and time entries are anchored actors; the temples
    // stand in the scene.
    for (int type : {565, 1228, 1134}) bench.actorOfType(type)->anchorToScreen();
    const double cx = 300, cy = 40;
    bench.step();
    // moveCamera takes the centre of the view, so half a screen is added to put its top left
    // corner at 300, 40. The two assertions after the step confirm it, since every temple position
    // below depends on it.
    engine.moveCamera(cx + engine.screenWidth / 2.0, cy + engine.screenHeight / 2.0);
    bench.step();
    ASSERT_DOUBLE_EQ(com::tessary::behavior::ScriptCamera::getScreenX(), cx);
    ASSERT_DOUBLE_EQ(com::tessary::behavior::ScriptCamera::getScreenY(), cy);
    auto cursor = bench.actorOfType(CURSOR);
    ASSERT_NE(cursor, nullptr);
    // The cursor is drawn on the HUD, so its position is in screen coordinates and the camera has
    // to be subtracted for actors that stand in the scene.
    EXPECT_TRUE(ScriptBench::view(cursor).onHud);
    struct Spot {
        int entry;
        double x, y;
    };
    // Entry 1 stands in the scene at 40, 100, so its centre is 40 - 300 + 32 = -228 across and 100
    // - 40 + 64 = 124 down. Entry 5 is anchored: 260 + 16 = 276 and 60 + 8 = 68, with no camera in
    // the sum.
    const Spot spots[] = {
        {0, 20 + HALF_W, 20 + HALF_H},        {1, 40 - cx + 32, 100 - cy + 64},  {2, 90 - cx + 32, 100 - cy + 64},
        {3, 140 - cx + 32, 100 - cy + 64},    {4, 190 - cx + 32, 100 - cy + 64}, {5, 260 + HALF_W, 60 + HALF_H},
        {6, 280 + HALF_W + 16, 140 + HALF_H + 8},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE("entry " + std::to_string(s.entry));
        setPosition(bench, s.entry);
        bench.step();
        const auto view = ScriptBench::view(cursor);
        EXPECT_DOUBLE_EQ(view.x, s.x);
        EXPECT_DOUBLE_EQ(view.y, s.y);
    }
    // The menu keeps these centres as attributes, 312 for entry 6 and 276 for entry 5, both in
    // screen coordinates and so untouched by the moved view.
    EXPECT_DOUBLE_EQ(engine.getValue(MENU, "Time X").toFloat(), 280 + HALF_W + 16);
    EXPECT_DOUBLE_EQ(engine.getValue(MENU, "Back X").toFloat(), 260 + HALF_W);
    // The cursor must keep its last place, that of entry 6 at 312, and not jump to a default.
    setPosition(bench, 9);  // no entry: the cursor stays
    bench.step();
    EXPECT_DOUBLE_EQ(ScriptBench::view(cursor).x, 280 + HALF_W + 16);
}

TEST(TempleScreens, AMissingEntryActorKeepsTheCursorAndEnterStillActs) {
    // Scene 20 without the second temple (569).
    std::string actors;
    // Counted up only for the actors that are kept, so the ids run on without a gap where 569 was
    // left out.
    int aid = 1;
    for (const auto& p : selecttest::templeOneActors()) {
        if (p.type == 569) continue;
        if (!actors.empty()) actors += ", ";
        actors += R"({"aid": )" + std::to_string(aid++) + R"(, "type": )" + std::to_string(p.type) + R"(, "x": )" + std::to_string(p.x) +
                  R"(, "y": )" + std::to_string(p.y) + R"(, "layer": 0})";
    }
    // The bench is given a pointer to this folder, so it is declared first and outlives the bench.
    testsupport::ContentFolder game(selecttest::selectsJson(true, actors), true);
    ScriptBench bench({.game = &game, .scene = 20, .attributes = {{"Levels Completed List", progress({0, 101})}}});
    bench.step();
    const auto before = ScriptBench::view(bench.actorOfType(CURSOR));
    EXPECT_DOUBLE_EQ(before.x, 40 + 32) << "on the first temple";
    // The position moves on to entry 2 although its actor is missing; only the cursor stays, at 40
    // + 32 = 72.
    tap(bench, "Right");
    const auto after = ScriptBench::view(bench.actorOfType(CURSOR));
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);
    // Enter goes by the position and not by where the cursor is drawn: 101 is in the list, so
    // entry 2 opens scene 30.
    tap(bench, "Enter");
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    EXPECT_EQ(switches[0].id, 30);
}

TEST(TempleScreens, ATargetTheGameLacksIsTracedAndReleasesTheLatch) {
    // This game has the menus' own scenes (2, 20, 23, 30, 46, 62, 95, 96) but none of the others.
    testsupport::ContentFolder game(selecttest::selectsJson(false), true);
    struct Case {
        int scene;
        double position;
        int missing;
    };
    for (const Case& c : {Case{20, 0, 2}, Case{20, 6, 85}, Case{95, 1, 105}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", entry " + std::to_string(c.position));
        ScriptBench bench({.game = &game, .scene = c.scene});
        setPosition(bench, c.position);
        bench.step();
        tap(bench, "Enter");
        // The missing scene is noticed before anything starts, so there is no sound either, and
        // the latch is free again.
        EXPECT_TRUE(bench.log().hasNone({.kind = "switch"}));
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_FALSE(latched(bench));
        // The search text ends in a space after the number, so "No scene 2 " is not found in a
        // message about scene 20 or 23.
        int traced = 0;
        for (const BenchRecord& r : bench.log().all({.kind = "trace"}))
            if (r.name.find("No scene " + std::to_string(c.missing) + " ") != std::string::npos) ++traced;
        EXPECT_EQ(traced, 1) << bench.log().text(true);
        setPosition(bench, c.scene == 20 ? 5 : 0);  // 95 and 20 are there
        bench.step();
        tap(bench, "Enter");
        // The second press has to switch, which shows that the menu still works after the failed
        // one: entry 5 leads from scene 20 to 95, and entry 0 from 95 back to 20.
        EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u) << bench.log().text();
    }
}

}  // namespace

}  // namespace temple_screens_test
