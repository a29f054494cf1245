// The HUD and the option toggles on the game's own content pack: the
// first level's on-screen controls in the bottom corners and its pause
// button top right, the options screen with every toggle off, and the
// Grass time trial's start button starting a run through the scene's menu.

#include "HudContent.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace hud_pack_test {

namespace {

using testsupport::ScriptBench;

// The folder sits in a function-local static, so the pack is opened on the first call and then
// shared by the tests here, and the returned reference stays valid until the program ends.
testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// Expected places are worked out from the 320 x 180 screen and each actor's own height and width,
// so they hold whatever size the pack's art has. Only the second control has a fixed x, 49, and it
// shares the left control's top edge.
TEST(HudPack, TheFirstLevelShowsItsControlsInTheCornersAndItsPauseButton) {
    ScriptBench bench({.game = &pack(), .scene = 1});
    bench.step(3);
    const double W = 320, H = 180;
    auto left = bench.actorOfType(1083), second = bench.actorOfType(1085), right = bench.actorOfType(1087), esc = bench.actorOfType(612);
    ASSERT_NE(left, nullptr) << bench.log().text(true);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(esc, nullptr);
    EXPECT_EQ(bench.actorOfType(486), nullptr);
    const auto l = ScriptBench::view(left), s = ScriptBench::view(second), r = ScriptBench::view(right), e = ScriptBench::view(esc);
    EXPECT_DOUBLE_EQ(l.x, 0);
    EXPECT_DOUBLE_EQ(l.y, H - left->getHeight());
    EXPECT_TRUE(l.onHud);
    EXPECT_DOUBLE_EQ(s.x, 49);
    EXPECT_DOUBLE_EQ(s.y, l.y);
    EXPECT_DOUBLE_EQ(r.x, W - right->getWidth());
    EXPECT_DOUBLE_EQ(r.y, H - right->getHeight());
    EXPECT_DOUBLE_EQ(e.x, W - esc->getWidth());
    EXPECT_DOUBLE_EQ(e.y, 0);
    EXPECT_TRUE(left->drawActor);
}

// The five toggles share look "1". 1188 is checked apart from them because its starting look is
// "2".
TEST(HudPack, TheOptionsScreenShowsEveryToggleOff) {
    ScriptBench bench({.game = &pack(), .scene = 88});
    bench.step(3);
    for (int type : {1148, 1150, 1162, 1184, 1186}) {
        SCOPED_TRACE(type);
        auto a = bench.actorOfType(type);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(ScriptBench::view(a).animation, "1");
    }
    ASSERT_NE(bench.actorOfType(1188), nullptr);
    EXPECT_EQ(ScriptBench::view(bench.actorOfType(1188)).animation, "2") << "windowed";
}

TEST(HudPack, TheGrassTimeTrialsStartButtonStartsARunThroughTheScenesMenu) {
    ScriptBench bench({.game = &pack(), .scene = 81});
    bench.step(3);
    // Checked first, so that a failure further down is not simply a scene that lacks its menu
    // behaviour.
    ASSERT_TRUE(com::tessary::behavior::Script::sceneHasBehavior("Time Trial Menu Behavior"));
    ASSERT_NE(bench.actorOfType(1128), nullptr);
    // Clearing here means the counts below cover the click alone, not anything logged while the
    // scene was starting.
    bench.log().clear();
    hudtest::click(bench, 1128);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1121, .channel = 2})) << bench.log().text();
    // The button reaches the menu by a shouted event. Exactly one shout and one switch show that a
    // single click does not start the run twice.
    EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Start", .id = -1}).size(), 1u);
    const auto switches = bench.log().all({.kind = "switch"});
    ASSERT_EQ(switches.size(), 1u) << bench.log().text();
    EXPECT_EQ(switches[0].id, 4) << "the first Grass level";
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Time Trial Mode").toFloat(), 1);
}

}  // namespace

}  // namespace hud_pack_test
