// Levels of the game's own content pack: the Sand intro level holds its
// view on its middle whatever the player does (the level's camera choice
// and the scene's own start together leave no camera on the player), and
// the Golden level's exit leads on in its colours.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace levels_pack_test {

namespace {

using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSaving;
using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

TEST(LevelsPack, TheSandIntroLevelHoldsItsViewOnTheMiddleWhileThePlayerMoves) {
    ScriptBench bench({.game = &pack(), .scene = 74, .attributes = {{"Time Trial Mode", 5}}});
    bench.step();
    EXPECT_EQ(ScriptSaving::getGameAttribute("Time Trial Mode").toFloat(), 0);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 1191, .channel = 0})) << bench.log().text();
    // 320 x 192 seen through 320 x 180: the middle is (160, 96).
    EXPECT_DOUBLE_EQ(ScriptCamera::getScreenX(), 0);
    EXPECT_DOUBLE_EQ(ScriptCamera::getScreenY(), 6);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    player->setX(player->getX() + 100);
    bench.step(20);
    player->setX(player->getX() + 100);
    bench.step(20);
    EXPECT_DOUBLE_EQ(ScriptCamera::getScreenX(), 0);
    EXPECT_DOUBLE_EQ(ScriptCamera::getScreenY(), 6);
}

TEST(LevelsPack, TheGoldenLevelsExitLeadsToItsSecretInItsColours) {
    ScriptBench bench({.game = &pack(), .scene = 67});
    bench.step();
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    bench.log().clear();
    // In the alcove between the door and the wall.
    player->setXY(608, 120, true);
    bench.step(2);
    const auto* sw = bench.log().find({.kind = "switch"});
    ASSERT_TRUE(sw) << bench.log().text(true);
    EXPECT_EQ(sw->id, 72);
    EXPECT_EQ(sw->leave.colour, 0x292018u);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 638, .channel = 0}));
    bench.run(2500);
    ASSERT_TRUE(bench.engine().scene);
    EXPECT_EQ(bench.engine().scene->ID, 72);
}

}  // namespace

}  // namespace levels_pack_test
