// The breakable blocks and the spikes behind their layer on the proving
// ground 919 over the game's pack: the player dropped onto a block breaks
// it and lands on the floor; the spikes kill the player once. On the
// pack's result scenes a first run keeps its record and the scene throws
// the confetti.

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace results_pack_test {

namespace {

using testsupport::ScriptBench;

constexpr int GROUND = 919, PLAYER = 473, BLOCK = 543, PIECE = 545, BURST = 549, SPIKES = 745;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

testsupport::ContentFolder& grounds() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ProvingGrounds::build();
    return *folder;
}

TEST(ResultsPack, ThePlayerDroppedOntoABlockBreaksItAndLandsOnTheFloor) {
    ScriptBench bench({.game = &grounds(), .scene = GROUND});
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
    ScriptBench bench({.game = &grounds(), .scene = GROUND});
    auto player = bench.actorOfType(PLAYER);
    auto spikes = bench.actorOfType(SPIKES);
    ASSERT_TRUE(player && spikes);
    player->setX(spikes->getX());
    player->setY(spikes->getY() - player->getHeight() + 4);
    bench.step(60);
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 1) << bench.log().text(true);
}

// Every scene a timed run ends in: the panel made there as the run's last
// scene makes it, and the scene's time-trial behaviour answering its confetti.
TEST(ResultsPack, AFirstRunOnEachResultSceneKeepsTheRecordAndBringsTheConfetti) {
    struct Case {
        int scene;
        int mode;
        const char* best;
    };
    const Case cases[] = {{81, 1, "Best Time Grass"},      {82, 2, "Best Time Water"},      {83, 3, "Best Time Fire"},
                          {84, 4, "Best Time Golden"},     {85, 5, "Best Time World Tour"}, {86, 5, "Best Time World Tour"},
                          {104, 6, "Best Time Sand"}};
    using com::tessary::behavior::ScriptActors;
    using com::tessary::behavior::ScriptSaving;
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &pack(), .scene = c.scene, .attributes = {{"Time Trial Mode", c.mode}, {"Time Counter", 312.5}, {"Death Counter", 4}}});
        bench.step();
        ASSERT_TRUE(ScriptActors::createRecycledActor(ScriptActors::getActorType(1109), 80, 104, 0));
        bench.step(12);
        EXPECT_EQ(ScriptSaving::getGameAttribute(c.best).toFloat(), 312.5);
        EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_Confetti"}).size(), 1u);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 1320, .channel = 1}));
        EXPECT_EQ(bench.actorsOfType(1318).size(), 40u);
        EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
    }
}

}  // namespace

}  // namespace results_pack_test
