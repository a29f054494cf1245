// The rockfall content of the game's own pack: the last Sand level's rocks
// fall into its pits and are caught there; the treasure run starts its
// first cycle and clears its shooters; the dropper, the shooter
// and the blocks are placed where their scripts expect them.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rockfall_pack_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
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

// A pair of rocks a second falls for as long as the level lasts: every rock
// has to be caught and sink out through the pit's floor (its box is a
// sensor), or the live rocks and the step's cost grow with the time spent.
TEST(RockfallPack, TheLastSandLevelsRocksAreAllRecycledOverMinutes) {
    ScriptBench bench({.game = &pack(), .scene = 103});
    const auto live = [&] { return bench.actorsOfType(1234).size() + bench.actorsOfType(1247).size(); };
    std::vector<std::size_t> counts;
    for (int third = 1; third <= 3; ++third) {
        bench.run(40000);
        counts.push_back(live());
    }
    // Six rocks every three seconds, each live for a few seconds.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE("after " + std::to_string(40 * (i + 1)) + " s");
        EXPECT_LE(counts[i], 30u);
    }
    EXPECT_GE(made(bench, 1247), 200) << "caught and sunk, not left lying";
    // The pool serves them: what the engine holds stays as small.
    for (int type : {1234, 1247})
        EXPECT_LE(static_cast<int>(ScriptActors::getActorsOfType(ScriptActors::getActorType(type))->length()), 30) << type;
}

TEST(RockfallPack, TheSixthAndEighthSandLevelsDropTheirRocks) {
    for (int scene : {91, 101}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &pack(), .scene = scene});
        bench.run(4500);
        EXPECT_GE(made(bench, scene == 91 ? 1198 : 1234), 3);
    }
}

// On the pack's simple physics a rock lying on the floor has to be told so
// every step: it lands once, with one shake and three puffs, and then rolls
// at its full speed, 0.7 px a step.
TEST(RockfallPack, ARockOnTheEighthSandLevelsFloorLandsOnceAndRollsAtFullSpeed) {
    ScriptBench bench({.game = &pack(), .scene = 101});
    const auto puffs = [&] { return made(bench, 476); };
    bench.run(1500);
    const auto rocks = bench.actorsOfType(1234);
    ASSERT_EQ(rocks.size(), 1u);
    ASSERT_EQ(puffs(), 3) << bench.log().text();
    const double x = rocks[0]->getX(false);
    bench.step(50);
    EXPECT_EQ(puffs(), 3);
    EXPECT_LE(static_cast<int>(bench.log().all({.kind = "shake"}).size()), 1);
    EXPECT_NEAR(rocks[0]->getX(false) - x, 35, 1e-6);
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

// Sand 4: walked into, the heavy block slides onto the plate and stays
// there, which opens the gate; the open gate has no shape, so the player,
// set down past the block, walks on through it without a jump (a gate that
// kept its box would stop the walk at x 288).
TEST(RockfallPack, TheHeavyBlockOpensTheFourthSandLevelsGateForAWalkThrough) {
    ScriptBench bench({.game = &pack(), .scene = 92});
    auto player = bench.actorOfType(473);
    auto gate = bench.actorOfType(523);
    ASSERT_TRUE(player && gate);
    const double beyond = gate->getX(false) + gate->getWidth();
    bench.press("Right");
    for (int i = 0; i < 300 && ScriptBench::view(gate).animation != "2"; ++i) bench.step();
    ASSERT_EQ(ScriptBench::view(gate).animation, "2") << "the plate never opened the gate";
    player->setXY(160, player->getY(false), true);
    for (int i = 0; i < 300 && player->getX(false) <= beyond; ++i) bench.step();
    EXPECT_GT(player->getX(false), beyond) << "stopped at " << player->getX(false);
    EXPECT_TRUE(player->isAlive());
    EXPECT_EQ(com::tessary::behavior::ScriptSaving::getGameAttribute("Death Counter").toFloat(), 0);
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

// The wave's shape is a sensor: in the pack's simple physics a move that
// meets something solid stops, so a solid wave that met a player whose
// death is held back (a scene switch under way) stood there for good. It
// passes through, reporting the touch that kills every step, and a live
// player still dies of it.
TEST(RockfallPack, ASandWaveGoesOnThroughThePlayerItKills) {
    for (bool switching : {true, false}) {
        SCOPED_TRACE(switching ? "during a switch" : "in play");
        ScriptBench bench({.game = &pack(), .scene = 108});
        ASSERT_TRUE(com::tessary::Engine::NO_PHYSICS);
        auto waves = bench.actorsOfType(1293);
        auto player = bench.actorOfType(473);
        ASSERT_EQ(waves.size(), 2u);
        ASSERT_TRUE(player);
        const int playerID = player->ID;
        const double playerRight = player->getX(false) + player->getWidth();
        if (switching) {
            ScriptScenes::switchScene(96, ScriptScenes::createFadeOut(6.0, 0u), ScriptScenes::createFadeIn(0.4, 0u));
            ASSERT_TRUE(ScriptScenes::isTransitioning());
        }
        std::vector<double> start;
        for (const auto& w : waves) start.push_back(w->getX(false));
        // 0.4 px a step, from behind the player's start: 4 s take the waves
        // past it.
        int steps = 0;
        while (steps < 400 && !(player->recycled && !switching)) {
            bench.step();
            ++steps;
        }
        const auto kills = bench.log().all({.kind = "message", .name = "_customEvent_KillPlayer", .id = playerID});
        EXPECT_GE(kills.size(), switching ? 20u : 1u) << "reported on every step of the touch";
        EXPECT_EQ(player->recycled, !switching) << "the death waits for the switch";
        for (std::size_t i = 0; i < waves.size(); ++i) {
            SCOPED_TRACE("wave " + std::to_string(i));
            EXPECT_DOUBLE_EQ(waves[i]->getXVelocity(), 4.0);
            EXPECT_NEAR(waves[i]->getX(false) - start[i], 0.4 * steps, 1e-6);
            if (switching) {
                EXPECT_GT(waves[i]->getX(false), playerRight) << "past the player";
            }
        }
    }
}

// The same type is the story's figure (107) and the proving ground's sand
// trap (903): it floats where it is placed and stays there.
TEST(RockfallPack, TheSandWaveFiguresStayWhereTheyStand) {
    struct Case {
        int scene;
        double y;
    };
    static std::unique_ptr<testsupport::ContentFolder> grounds = testsupport::ProvingGrounds::build();
    for (const Case& c : {Case{107, 100}, Case{903, 112}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = c.scene == 903 ? grounds.get() : &pack(), .scene = c.scene});
        bench.run(3000);
        auto figure = bench.actorOfType(1293);
        ASSERT_TRUE(figure);
        EXPECT_DOUBLE_EQ(figure->getY(false), c.y);
    }
}

}  // namespace

}  // namespace rockfall_pack_test
