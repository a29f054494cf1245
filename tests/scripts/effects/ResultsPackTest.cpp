// The breakable blocks and the spikes behind their layer on the game's
// own content pack (the proving ground 919): the player dropped onto a
// block breaks it and lands on the floor; the spikes kill the player once.

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::ScriptBench;

constexpr int GROUND = 919, PLAYER = 473, BLOCK = 543, PIECE = 545, BURST = 549, SPIKES = 745;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

TEST(ResultsPack, ThePlayerDroppedOntoABlockBreaksItAndLandsOnTheFloor) {
    ScriptBench bench({.game = &pack(), .scene = GROUND});
    auto spikes = bench.actorOfType(SPIKES);
    ASSERT_TRUE(spikes);
    EXPECT_EQ(ScriptBench::view(spikes).indexInLayer, 0);
    auto block = bench.actorOfType(BLOCK);
    auto player = bench.actorOfType(PLAYER);
    ASSERT_TRUE(block && player);
    const double blockX = block->getX();
    bench.step(200);
    EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 547, .channel = 2}).size(), 1u) << bench.log().text(true);
    EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = PIECE}).size(), 8u);
    EXPECT_EQ(bench.log().all({.kind = "actor", .action = "created", .id = BURST}).size(), 1u);
    EXPECT_FALSE(block->isAlive());
    EXPECT_EQ(bench.actorsOfType(BLOCK).size(), 2u) << "the other two stand";
    EXPECT_TRUE(player->isAlive());
    EXPECT_NEAR(player->getX(), blockX, 8);
    EXPECT_NEAR(player->getY() + player->getHeight(), 144, 2) << "on the floor " << player->getY() << " " << player->getHeight() << " " << player->getYVelocity();
}

TEST(ResultsPack, TheSpikesKillThePlayerOnce) {
    ScriptBench bench({.game = &pack(), .scene = GROUND});
    auto player = bench.actorOfType(PLAYER);
    auto spikes = bench.actorOfType(SPIKES);
    ASSERT_TRUE(player && spikes);
    player->setX(spikes->getX());
    player->setY(spikes->getY() - player->getHeight() + 4);
    bench.step(60);
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 1) << bench.log().text(true);
}

TEST(ResultsPack, AFirstGrassRunOnTheResultSceneKeepsTheRecordAndBringsTheConfetti) {
    ScriptBench bench({.game = &pack(), .scene = 81, .attributes = {{"Time Trial Mode", 1}, {"Time Counter", 312.5}, {"Death Counter", 4}}});
    bench.step();
    using com::tessary::behavior::ScriptActors;
    ASSERT_TRUE(ScriptActors::createRecycledActor(ScriptActors::getActorType(1109), 80, 104, 0));
    bench.step(12);
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Best Time Grass").toFloat(), 312.5);
    EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Confetti"}).size(), 1u);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1320, .channel = 1}));
    EXPECT_EQ(bench.actorsOfType(1318).size(), 40u);
    EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
}

}  // namespace
