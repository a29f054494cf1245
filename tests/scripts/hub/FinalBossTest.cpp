// The final boss scene: what earlier scenes left running is stopped, the
// fight starts at 100 ms, and only the player reaching the goal wins, once.

#include "HubTesting.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

namespace final_boss_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using testsupport::ScriptBench;

// A null game falls back on the shared hub game. The setup keeps the address and not a copy, so a
// folder passed in has to outlive it.
testsupport::BenchSetup atBoss(const testsupport::ContentFolder* game = nullptr) {
    return {.game = game ? game : &hubtest::hubGame(), .scene = 76};
}

// Looks up by the placement id ("aid") in the scene, not by type: 10 is the player of type 473 and
// 2 the rising actor of type 700. The result is null if the actor is not a models::Actor.
std::shared_ptr<com::tessary::models::Actor> placed(int id) {
    return std::dynamic_pointer_cast<com::tessary::models::Actor>(ScriptActors::getActor(id));
}

TEST(FinalBoss, ArrivingStopsTheShakePausesThreeChannelsAndStartsTheFightAt100) {
    ScriptBench bench({.game = &hubtest::hubGame(), .scene = 77});
    // Five channels loop so that 0 and 4 would show up in the list below if the scene paused more
    // than 1, 2 and 3.
    for (int channel : {0, 1, 2, 3, 4}) ScriptSound::loopSoundOnChannel(ScriptSound::getSound(992), channel);
    com::tessary::behavior::ScriptCamera::startShakingScreen(0.05, 30);
    com::tessary::behavior::ScriptScenes::switchScene(76, nullptr, nullptr);
    // The scene pointer is tested before its ID is read, and the 300 steps bound the wait if the
    // switch does not come.
    for (int i = 0; i < 300 && !(bench.engine().scene && bench.engine().scene->ID == 76); ++i) bench.step();
    ASSERT_EQ(bench.engine().scene->ID, 76);
    EXPECT_EQ(bench.engine().shakeTimer, 0);
    std::vector<int> paused;
    for (const auto& r : bench.log().all({.kind = "sound", .action = "pause"})) paused.push_back(r.channel);
    // Guards the find() below, whose result is dereferenced without a check.
    ASSERT_FALSE(paused.empty());
    // The scene's init, where the channels are paused.
    const int start = bench.log().find({.kind = "sound", .action = "pause"})->time;
    EXPECT_EQ(paused, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(placed(2)->getYVelocity(), -2.3f);
    EXPECT_EQ(bench.actorOfType(997)->getAnimation(), "9");

    bench.run(150);
    const auto shakes = bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Shake"});
    ASSERT_EQ(shakes.size(), 1u);
    // Counted from the pause, since the bench clock has already run through scene 77 and the
    // switch.
    EXPECT_EQ(shakes[0].time - start, 100);
}

// The goal covers x 592 to 640, so a walk to 600 ends inside it and 300 is well outside. The log
// is not cleared in between, so win() counts over the whole test.
TEST(FinalBoss, OnlyThePlayerReachingTheGoalWinsAndOnlyOnce) {
    ScriptBench bench(atBoss());
    auto win = [&bench] { return bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_FinalBossWin"}).size(); };
    for (int type : {603, 1048}) {
        auto other = std::dynamic_pointer_cast<com::tessary::models::Actor>(
            ScriptActors::createRecycledActor(ScriptActors::getActorType(type), 300, 100, 0));
        hubtest::walkInto(bench, other, 600, 100);
        EXPECT_EQ(win(), 0u) << type;
    }
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);
    auto player = placed(10);
    ASSERT_TRUE(player);
    hubtest::walkInto(bench, player, 600, 100);
    EXPECT_EQ(win(), 1u);
    EXPECT_TRUE(Script::getValueForScene("SceneEvents_76", "Level Completed").toBool());
    // The region goes with the win, so the walk out to 300 and back to 600 finds nothing to enter
    // and the count stays at 1.
    EXPECT_EQ(ScriptActors::getRegion(0), nullptr);
    hubtest::walkInto(bench, player, 300, 100);
    hubtest::walkInto(bench, player, 600, 100);
    EXPECT_EQ(win(), 1u);
}

TEST(FinalBoss, TheUnusedAttributesKeepTheirDefaultsByName) {
    ScriptBench bench(atBoss());
    EXPECT_TRUE(Script::getValueForScene("SceneEvents_76", "Can Pause?").toBool());
    EXPECT_FALSE(Script::getValueForScene("SceneEvents_76", "Triggered").toBool());
    EXPECT_EQ(Script::getValueForScene("SceneEvents_76", "Camera Mode").toFloat(), 0);
    EXPECT_FALSE(Script::getValueForScene("SceneEvents_76", "Interstitial Closed").toBool());
}

TEST(FinalBoss, WithoutTheRisingActorTheRestStillRuns) {
    // Leaving out 700 drops both the type and its placement as actor 2. The folder is static, so
    // it outlives the bench that points to it.
    static testsupport::ContentFolder lacking(hubtest::hubGameJson({700}), true);
    ScriptBench bench(atBoss(&lacking));
    EXPECT_EQ(hubtest::tracesWith(bench, "no actor 2"), 1);
    EXPECT_EQ(bench.actorOfType(997)->getAnimation(), "9");
    bench.run(150);
    EXPECT_TRUE(bench.log().has({.kind = "message", .action = "shout", .name = "_customEvent_Shake"}));
}

}  // namespace

}  // namespace final_boss_test
