// The HUD's widgets: the counter backdrops' bands, the time-trial and title
// buttons, and where the corner widgets, the on-screen controls and the
// overlays place themselves.

#include "HudContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "scripts/front/FrontActors.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hud_widgets_test {

namespace {

using com::tessary::behavior::ScriptSaving;
using hudtest::game;
using hudtest::labOf;
using scripts::front::FrontActors;
using testsupport::ScriptBench;

// Each case begins with both counters far above the top band, so the backdrop must first show "3"
// and then follow the changed attribute one step later. That rules out a look that was right only
// by its starting value.
TEST(HudWidgets, TheCounterBackdropsShowTheBandOfTheirCounter) {
    struct Case {
        int type;
        const char* attribute;
        rt::Dynamic value;
        const char* look;
    };
    // The values sit on the band edges. For deaths 9 gives "1", 10 and 99 give "2", and 99.5
    // already gives "3", so the top band begins just past 99 and not at 100. For time 600 and 6000
    // still belong to the lower band, while 601 and 6001 open the next. A null or a text that is
    // no number falls to "1".
    const Case cases[] = {
        {1126, "Death Counter", 9, "1"},      {1126, "Death Counter", 10, "2"},   {1126, "Death Counter", 99, "2"},
        {1126, "Death Counter", 99.5, "3"},   {1126, "Death Counter", 100, "3"},  {1126, "Death Counter", rt::Dynamic(), "1"},
        {1126, "Death Counter", rt::Dynamic("abc"), "1"},                          {1124, "Time Counter", 600, "1"},
        {1124, "Time Counter", 601, "2"},     {1124, "Time Counter", 6000, "2"},  {1124, "Time Counter", 6001, "3"},
        {1124, "Time Counter", rt::Dynamic(), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + c.value.toString());
        ScriptBench bench({.game = &game(), .scene = labOf(c.type), .attributes = {{"Death Counter", 500}, {"Time Counter", 50000}}});
        bench.step();
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(c.type)).animation, "3");
        ScriptSaving::setGameAttribute(c.attribute, c.value);
        bench.step();
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(c.type)).animation, c.look);
    }
}

// The scene places the backdrop before the plain actor, so a higher index can only come from the
// backdrop moving itself.
TEST(HudWidgets, TheDeathCounterBackdropGoesOnTopOfItsLayer) {
    ScriptBench bench({.game = &game(), .scene = hudtest::BACKDROP_FIRST});
    bench.step();
    EXPECT_GT(ScriptBench::view(bench.actorOfType(1126)).indexInLayer, ScriptBench::view(bench.actorOfType(1085)).indexInLayer)
        << "placed first, it moves above the actor placed after it";
}

// At 50 the backdrop takes look "2". A count of 500 would give "3" if the behaviour still ran, so
// staying at "2" shows that disabling stops the updates without resetting the look.
TEST(HudWidgets, ADisabledCounterBackdropKeepsItsLook) {
    ScriptBench bench({.game = &game(), .scene = labOf(1126), .attributes = {{"Death Counter", 50}}});
    bench.step();
    auto backdrop = bench.actorOfType(1126);
    backdrop->disableBehavior("Events 1126");
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(500));
    bench.step();
    EXPECT_EQ(ScriptBench::view(backdrop).animation, "2");
}

// The same click is made twice, first in a settled scene and then while the scene is still fading
// in. The inner block ends the first bench before the second one is built.
TEST(HudWidgets, TheTimeTrialStartTellsTheSceneOutsideATransition) {
    {
        hudtest::HudWatch::starts = 0;
        ScriptBench bench({.game = &game(), .scene = labOf(1128)});
        bench.step();
        hudtest::click(bench, 1128);
        EXPECT_EQ(hudtest::HudWatch::starts, 1);
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(1128)).animation, "1");
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play"}).size(), 1u);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1121, .channel = 2}));
    }
    // The counter is static and outlives the bench, so the 1 left by the first half must be
    // cleared.
    hudtest::HudWatch::starts = 0;
    // The one-second fade is far longer than the few steps the click takes, so the release falls
    // inside the transition.
    ScriptBench bench({.game = &game(), .scene = labOf(1128), .enterFade = 1.0});
    bench.step();
    bench.log().clear();
    hudtest::click(bench, 1128);
    EXPECT_EQ(hudtest::HudWatch::starts, 0);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(1128)).animation, "1");
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
}

// The scene places only the button, at (100, 60). Its place at (0, 164), which is 180 - 16 from
// the top, and the 557 beside it are therefore both the work of the button's own start.
TEST(HudWidgets, TheTitleCornerButtonLeadsToItsScreenAndBringsOneCompanionPerStart) {
    ScriptBench bench({.game = &game(), .scene = labOf(1089)});
    bench.step();
    auto companions = bench.actorsOfType(557);
    ASSERT_EQ(companions.size(), 1u);
    EXPECT_DOUBLE_EQ(ScriptBench::view(companions[0]).x, 36);
    EXPECT_DOUBLE_EQ(ScriptBench::view(companions[0]).y, 164);
    const auto button = ScriptBench::view(bench.actorOfType(1089));
    EXPECT_DOUBLE_EQ(button.x, 0);
    EXPECT_DOUBLE_EQ(button.y, 164);
    EXPECT_TRUE(button.onHud);
    EXPECT_TRUE(bench.actorOfType(1089)->alwaysSimulates());

    hudtest::click(bench, 1089);
    auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].id, 80);
    EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 0.5);
    // Both fades run through opaque black, alpha FF, for half a second each.
    EXPECT_EQ(switches[0].leave.colour, std::optional<std::uint32_t>(0xFF000000u));
    EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.5);
    EXPECT_EQ(switches[0].enter.colour, std::optional<std::uint32_t>(0xFF000000u));
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 547, .channel = 2}));

    // A reused button starts again and brings another companion.
    com::tessary::behavior::ScriptActors::recycleActor(bench.actorOfType(1089));
    FrontActors::create(1089, 10, 10, 0);
    // Recycling the button leaves its first companion in the scene, so the second start makes two.
    EXPECT_EQ(bench.actorsOfType(557).size(), 2u);
}

// One step is enough for it to be gone, so its passage can only be seen in the log.
TEST(HudWidgets, TheBestTimeMarkerLeavesAsItIsCreated) {
    ScriptBench bench({.game = &game(), .scene = labOf(1136)});
    bench.step();
    EXPECT_EQ(bench.actorOfType(1136), nullptr);
    EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 1136}));
}

// The actors are placed at (100, 60) and must move. With a size of 32 x 16, the bottom row is 180
// - 16 = 164, the right edge is 320 - 32 = 288, and 282 leaves a margin of 6.
TEST(HudWidgets, CornerWidgetsAndControlsPlaceThemselves) {
    struct Case {
        int scene;
        int type;
        double x, y;
        bool anchored;
    };
    // 1085 is looked up in the scene of 1083, which places no 1085 itself, so finding it shows
    // that 1083 brings it along. The last field tells whether the actor is fixed to the screen.
    const Case cases[] = {{labOf(1083), 1083, 0, 164, true},  {labOf(1083), 1085, 49, 164, false}, {labOf(1087), 1087, 288, 164, false},
                          {labOf(1134), 1134, 282, 0, true}, {labOf(1020), 1020, 0, 0, true},     {labOf(614), 614, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ScriptBench bench({.game = &game(), .scene = c.scene});
        bench.step();
        auto a = bench.actorOfType(c.type);
        ASSERT_NE(a, nullptr);
        const auto v = ScriptBench::view(a);
        EXPECT_DOUBLE_EQ(v.x, c.x);
        EXPECT_DOUBLE_EQ(v.y, c.y);
        EXPECT_EQ(v.onHud, c.anchored);
        EXPECT_EQ(bench.actorsOfType(c.type).size(), 1u);
    }
    ScriptBench bench({.game = &game(), .scene = labOf(1134)});
    bench.step();
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(1134)).indexInLayer, 0);
    EXPECT_TRUE(bench.actorOfType(1134)->alwaysSimulates());
}

// The widget is gone by the end of the first step, so its final place is read from the "recycled"
// record instead of from the actor.
TEST(HudWidgets, TheRightCornerWidgetLeavesOncePlaced) {
    ScriptBench bench({.game = &game(), .scene = labOf(1091)});
    bench.step();
    EXPECT_EQ(bench.actorOfType(1091), nullptr);
    const auto* gone = bench.log().find({.kind = "actor", .action = "recycled", .id = 1091});
    ASSERT_NE(gone, nullptr) << bench.log().text();
    EXPECT_DOUBLE_EQ(gone->x, 288);
    EXPECT_DOUBLE_EQ(gone->y, 164);
}

TEST(HudWidgets, OverlaysTakeTheScreenCornerWhereverTheCameraIs) {
    for (int type : {1020, 614}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &game(), .scene = hudtest::WIDE});
        bench.step();
        // The camera is set by the middle of the view: 640 + 160 puts the left edge of a 320 wide
        // view at 640.
        bench.engine().moveCamera(640 + 160, 90);
        bench.step();
        auto overlay = FrontActors::create(type, 700, 50, 0);
        ASSERT_NE(overlay, nullptr);
        bench.step();
        auto v = ScriptBench::view(overlay);
        EXPECT_DOUBLE_EQ(v.x, 0);
        EXPECT_DOUBLE_EQ(v.y, 0);
        EXPECT_TRUE(v.onHud);
        EXPECT_DOUBLE_EQ(v.alpha, 1);
        // The left edge moves on to 900, and an overlay fixed to the screen must still report x as
        // 0.
        bench.engine().moveCamera(900 + 160, 90);
        bench.step();
        EXPECT_DOUBLE_EQ(ScriptBench::view(overlay).x, 0);
    }
}

// The view's middle is at 800 and the banner is 100 wide, so it lands at 800 - 50 = 750 and keeps
// the y it was given. It is read before any further step, which shows that the place and the zero
// alpha are set during creation.
TEST(HudWidgets, TheBannerCentresOnTheViewAndFadesInOverASecond) {
    ScriptBench bench({.game = &game(), .scene = hudtest::WIDE});
    bench.step();
    bench.engine().moveCamera(640 + 160, 90);
    bench.step();
    auto banner = FrontActors::create(1012, 0, 96, 0);
    ASSERT_NE(banner, nullptr);
    auto v = ScriptBench::view(banner);
    EXPECT_DOUBLE_EQ(v.x, 750);
    EXPECT_DOUBLE_EQ(v.y, 96);
    EXPECT_FALSE(v.onHud);
    EXPECT_DOUBLE_EQ(v.alpha, 0);
    bench.step(50);
    // Fifty steps are half of the one-second fade, so a step lasts 10 ms. The tolerance allows for
    // rounding in the summed alpha.
    EXPECT_NEAR(ScriptBench::view(banner).alpha, 0.5, 1e-9);
    bench.step(50);
    EXPECT_DOUBLE_EQ(ScriptBench::view(banner).alpha, 1);
    bench.engine().moveCamera(200 + 160, 90);
    bench.step(10);
    // The banner is centred once and then belongs to the scene. Had it followed the camera to the
    // left edge 200, it would now be at 310.
    EXPECT_DOUBLE_EQ(ScriptBench::view(banner).x, 750);
    EXPECT_DOUBLE_EQ(ScriptBench::view(banner).alpha, 1);
}

}  // namespace

}  // namespace hud_widgets_test
