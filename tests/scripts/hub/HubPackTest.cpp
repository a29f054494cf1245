// The hub and the boss scene on the game's own content pack: the
// introduction finds every type it makes, the door opens on the pack's
// geometry and its open door is entered past the trophies, and the boss
// scene finds its rising actor and door.

#include "HubTesting.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace hub_pack_test {

namespace {

using com::tessary::behavior::Script;
using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

int missing(ScriptBench& bench) {
    return hubtest::tracesWith(bench, "No actor type") + hubtest::tracesWith(bench, "No sound") + hubtest::tracesWith(bench, "no actor") +
           hubtest::tracesWith(bench, "null or invalid type") + hubtest::tracesWith(bench, "Could not");
}

TEST(HubPack, TheIntroductionPlaysToItsFirstPanelWithEveryTypeThere) {
    ScriptBench bench(hubtest::atHub({}, {}, &pack()));
    bench.run(5000);
    for (int type : {1314, 663, 598, 603, 1053}) EXPECT_TRUE(bench.actorOfType(type)) << type;
    EXPECT_FALSE(Script::isBehaviorEnabledForScene("Scene Functions Behavior"));
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

TEST(HubPack, TheDoorOpensOnThePacksGeometryAndThePlayerIsGivenBack) {
    ScriptBench bench(hubtest::atHub({201, 202, 203, 204}, {}, &pack()));
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    // The scene's functions leave the other camera following the player.
    EXPECT_FALSE(player->isBehaviorEnabled("Camera Follow Player"));
    EXPECT_TRUE(player->isBehaviorEnabled("Camera Follow Player2"));
    EXPECT_EQ(hubtest::tracesWith(bench, "is no number"), 0);
    for (int i = 0; i < 400 && !bench.actorOfType(1006); ++i) {
        bench.press("Right");
        bench.step();
    }
    bench.release("Right");
    ASSERT_TRUE(bench.actorOfType(1006)) << "the player walked to the trigger";
    bench.run(10600);
    EXPECT_TRUE(bench.actorOfType(473));
    EXPECT_EQ(bench.actorOfType(997)->getAnimation(), "7");
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[201,202,203,204,1002]");
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

// Right held all the way, the door's sequence in between: the player passes
// the trophies before and behind the door (a trophy meets nothing, or the
// first would collect itself and leave for the Grass select) and walks into
// the open door, which leads to the story before the boss.
TEST(HubPack, RightHeldPastTheTrophiesEntersTheOpenDoor) {
    ScriptBench bench(hubtest::atHub({201, 202, 203, 204}, {}, &pack()));
    int switchedTo = -1;
    for (int i = 0; i < 3000 && switchedTo < 0; ++i) {
        if (bench.actorOfType(473)) bench.press("Right");
        bench.step();
        if (const auto* sw = bench.log().find({.kind = "switch", .action = "switch"})) switchedTo = sw->id;
    }
    EXPECT_EQ(switchedTo, 75) << bench.log().text(true);
    EXPECT_FALSE(bench.actorOfType(1012)) << "a trophy collected itself";
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

TEST(HubPack, TheBossSceneFindsItsActors) {
    ScriptBench bench({.game = &pack(), .scene = 76});
    bench.run(200);
    EXPECT_EQ(hubtest::tracesWith(bench, "is no number"), 0);
    auto rising = std::dynamic_pointer_cast<com::tessary::models::Actor>(com::tessary::behavior::ScriptActors::getActor(2));
    ASSERT_TRUE(rising);
    EXPECT_FLOAT_EQ(rising->getYVelocity(), -2.3f);
    EXPECT_EQ(bench.actorOfType(997)->getAnimation(), "9");
    EXPECT_TRUE(bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Shake"}));
    EXPECT_EQ(missing(bench), 0) << bench.log().text(true);
}

}  // namespace

}  // namespace hub_pack_test
