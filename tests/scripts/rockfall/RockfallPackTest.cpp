// The rockfall content of the game's own pack: the last Sand level's rocks
// fall into its pits and are caught there; the treasure run starts its
// first cycle and clears its shooters; the dropper, the shooter
// and the blocks are placed where their scripts expect them.

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

int made(ScriptBench& bench, int type) {
    int n = 0;
    for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = type}))
        if (r.action != "recycled") ++n;
    return n;
}

TEST(RockfallPack, TheLastSandLevelsRocksFallIntoItsPitsAndSink) {
    ScriptBench bench({.game = &pack(), .scene = 103});
    bench.run(6000);
    EXPECT_GE(made(bench, 1234), 10);
    EXPECT_GE(made(bench, 1247), 6) << bench.log().text();
    // Every sunk rock went: the pool keeps the count small.
    EXPECT_LE(static_cast<int>(ScriptActors::getActorsOfType(ScriptActors::getActorType(1234))->length()), 12);
}

TEST(RockfallPack, TheSixthAndEighthSandLevelsDropTheirRocks) {
    for (int scene : {91, 101}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &pack(), .scene = scene});
        bench.run(4500);
        EXPECT_GE(made(bench, scene == 91 ? 1198 : 1234), 3);
    }
}

TEST(RockfallPack, TheTreasureRunStartsItsWavesAndClearsItsShooters) {
    // In rigid-body physics, where a region hears a placed actor at once.
    ScriptBench bench({.game = &pack(), .scene = 108, .physicsMode = 0});
    EXPECT_EQ(made(bench, 1234), 2);
    auto left = bench.actorsOfType(1208);
    ASSERT_EQ(left.size(), 3u);
    auto player = bench.actorOfType(473);
    auto region = ScriptActors::getRegion(1);
    ASSERT_TRUE(player && region);
    // Put inside each region; the world's contacts report it.
    const auto walkInto = [&](double x) {
        player->setXY(x + 8, 100, true);
        bench.step(2);
    };
    walkInto(1056);
    int gone = 0;
    for (const auto& s : left) gone += s->recycled;
    EXPECT_EQ(gone, 2) << "the two left of x 1000";
    walkInto(1424);
    EXPECT_FALSE(ScriptActors::getRegion(2));
    walkInto(1872);
    EXPECT_TRUE(bench.actorsOfType(1208).empty());
    EXPECT_TRUE(bench.actorsOfType(1204).empty());
}

TEST(RockfallPack, TheDropperShooterAndBlocksArePlaced) {
    {
        ScriptBench bench({.game = &pack(), .scene = 93});
        ASSERT_TRUE(bench.actorOfType(683));
        ASSERT_TRUE(bench.actorOfType(861));
        bench.run(9000);
        EXPECT_GE(made(bench, 685), 1);
        EXPECT_GE(made(bench, 863), 3);
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 786, .channel = 3}));
    }
    ScriptBench bench({.game = &pack(), .scene = 92});
    for (int type : {853, 509, 523, 822, 820}) EXPECT_TRUE(bench.actorOfType(type)) << type;
    EXPECT_EQ(bench.actorsOfType(820).size(), 4u);
}

// The waves start behind the player's start and sweep right; they are kept
// moving while the camera has left them behind, and speed up on the run's
// chain (the second step is started inside the first's action).
TEST(RockfallPack, TheTreasureRunsSandWavesSweepRightAndSpeedUpOffScreenToo) {
    ScriptBench bench({.game = &pack(), .scene = 108});
    auto waves = bench.actorsOfType(1293);
    ASSERT_EQ(waves.size(), 2u);
    // Ahead of the waves for the whole check, so nothing they meet stops them;
    // the camera follows it and leaves the waves behind.
    bench.actorOfType(473)->setXY(1500, 100, true);
    std::vector<double> start;
    for (const auto& w : waves) {
        EXPECT_EQ(ScriptBench::view(w).animation, "2");
        start.push_back(w->getX(false));
    }
    const auto check = [&](double speed, double moved) {
        for (std::size_t i = 0; i < waves.size(); ++i) {
            SCOPED_TRACE("wave " + std::to_string(i) + " at " + std::to_string(bench.time()) + " ms");
            // A speed is pixels per 100 ms here: 0.4 px a step at 4.0.
            EXPECT_NEAR(waves[i]->getXVelocity(), speed, 1e-9);
            EXPECT_NEAR(waves[i]->getX(false) - start[i], moved, 1e-6);
            EXPECT_FALSE(waves[i]->recycled);
        }
    };
    check(4.0, 0);
    bench.run(9990);
    EXPECT_FALSE(waves[0]->isOnScreen()) << "left behind by the camera";
    check(4.0, 0.4 * 999);
    bench.step();
    check(4.1, 0.4 * 999 + 0.41);
    bench.run(9980);
    ASSERT_EQ(bench.time(), 19980);
    check(4.1, 0.4 * 999 + 0.41 * 999);
    bench.step();
    check(4.2, 0.4 * 999 + 0.41 * 999 + 0.42);
}

}  // namespace
