// The Golden levels and the rock drops on the game's own pack: the beam
// emitters cross their switches (in normal physics: simple physics sees an
// actor enter a region only on a move that meets something), the laser
// catcher and the spawners' drain hear their actors in the pack's simple
// physics (the shots fly into the catcher's wall, the spawners slide along
// the floor), the sparkles end themselves and the rocks come down.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ScriptBench;

testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

int traced(ScriptBench& bench, const std::string& text) {
    int n = 0;
    for (const auto& r : bench.log().all({.kind = "trace"})) n += r.name.find(text) != std::string::npos;
    return n;
}

TEST(GoldenPack, TheBeamLevelsEmittersCrossTheirSwitches) {
    for (int scene : {71, 64, 61, 65}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &pack(), .scene = scene, .physicsMode = 0});
        bench.run(8000);
        EXPECT_GE(bench.log().all({.kind = "message", .name = "_customEvent_Beam"}).size(), 4u) << bench.log().text();
        EXPECT_EQ(traced(bench, "Could not"), 0) << bench.log().text(true);
        for (int type : {985, 983, 952, 948}) EXPECT_EQ(bench.actorsOfType(type).size(), 1u) << type;
    }
}

std::vector<testsupport::BenchRecord> recycled(ScriptBench& bench, int type) {
    return bench.log().all({.kind = "actor", .action = "recycled", .id = type});
}

TEST(GoldenPack, TheLaserCatcherTakesTheShotsInSimplePhysics) {
    ScriptBench bench({.game = &pack(), .scene = 70});
    ASSERT_TRUE(com::tessary::Engine::NO_PHYSICS) << "the pack's own configuration";
    double farthest = 0;
    for (int i = 0; i < 1100; ++i) {
        bench.step();
        for (const auto& shot : bench.actorsOfType(977)) farthest = std::max(farthest, shot->getX(false));
    }
    // A shot every 1.8 s, each turned up and right by the two reflectors
    // (neither catches a turned shot again) and taken in the catcher's
    // region (x 272 to 304, y 0 to 40) from 4.3 s on.
    const auto caught = recycled(bench, 977);
    ASSERT_GE(caught.size(), 4u) << bench.log().text();
    for (const auto& r : caught) {
        EXPECT_GE(r.x, 272 - 8) << r.text();
        EXPECT_LE(r.x, 304) << r.text();
        EXPECT_LT(r.y, 40) << r.text();
    }
    EXPECT_LE(farthest, 304) << "no shot flies on past the catcher";
    EXPECT_LE(bench.actorsOfType(977).size(), 3u);
}

TEST(GoldenPack, TheSpawnersSlideIntoTheDrainInSimplePhysics) {
    ScriptBench bench({.game = &pack(), .scene = 69});
    ASSERT_TRUE(com::tessary::Engine::NO_PHYSICS);
    ASSERT_EQ(bench.actorsOfType(964).size(), 2u);
    // At 0.8 px a step from x 120 rightwards and from 440 leftwards, both
    // reach the drain (x 256 to 304) within 2 s.
    bench.run(2500);
    EXPECT_TRUE(bench.actorsOfType(964).empty());
    const auto drained = recycled(bench, 964);
    ASSERT_EQ(drained.size(), 2u) << bench.log().text();
    for (const auto& r : drained) {
        EXPECT_GE(r.x, 256 - 16) << r.text();
        EXPECT_LE(r.x, 304) << r.text();
    }
    EXPECT_EQ(traced(bench, "Could not"), 0) << bench.log().text(true);
}

TEST(GoldenPack, SparklesEndThemselves) {
    ScriptBench bench({.game = &pack(), .scene = 60});
    bench.run(30000);
    // About two a second, each for 3 s.
    EXPECT_LE(bench.actorsOfType(497).size(), 9u);
    EXPECT_GE(bench.actorsOfType(497).size(), 2u);
}

TEST(GoldenPack, TheSandLevelsDropTheirRocks) {
    for (int scene : {98, 97, 94}) {
        SCOPED_TRACE(scene);
        ScriptBench bench({.game = &pack(), .scene = scene});
        bench.run(3700);
        EXPECT_FALSE(bench.actorsOfType(1234).empty());
        EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_KillPlayer"})) << "the player starts clear";
    }
}

}  // namespace
