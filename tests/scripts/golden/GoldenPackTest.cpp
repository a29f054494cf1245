// The Golden levels and the rock drops on the game's own pack: the beam
// emitters cross their switches in both physics modes (simple physics sees
// an actor enter a region only on a move that meets something: the
// emitters slide along rails), the laser catcher and the spawners' drain
// hear their actors in the pack's simple physics (the shots fly into the
// catcher's wall, the spawners slide along the floor), the sparkles end
// themselves and the rocks come down.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace golden_pack_test {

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

struct BeamLevel {
    int scene;
    std::vector<int> switches;  // the beam regions' ids
};

// Each moving emitter (987 on the floor, 979 high up, 946 midway) is told
// "Beam" once for each edge of a switch its box crosses, the entry and the
// exit alike, as its box's path over the switches says; its beam shows
// both looks on the way. Without the rails no move of an emitter met
// anything, so no switch heard one and every beam kept its first look.
TEST(GoldenPack, TheBeamLevelsEmittersSwitchTheirBeamsInSimplePhysics) {
    const BeamLevel levels[] = {
        {71, {1, 2, 3, 4, 5, 6}},
        {64, {1, 2, 3, 7, 5, 6}},
        {61, {1, 2, 3, 4, 5, 6}},
        {65, {1, 2, 3, 4, 5, 6}},
    };
    for (const BeamLevel& level : levels) {
        SCOPED_TRACE(level.scene);
        ScriptBench bench({.game = &pack(), .scene = level.scene});
        ASSERT_TRUE(com::tessary::Engine::NO_PHYSICS) << "the pack's own configuration";
        struct Box {
            double x, y, w, h;
        };
        std::vector<Box> switches;
        for (int id : level.switches) {
            auto region = bench.engine().getRegion(id);
            ASSERT_TRUE(region) << id;
            switches.push_back({region->colX, region->colY, region->cacheWidth, region->cacheHeight});
        }
        struct Watched {
            int type;
            std::shared_ptr<com::tessary::models::Actor> emitter, beam;
            std::vector<bool> inside;
            int edges = 0;
            std::set<std::string> looks{};
        };
        std::vector<Watched> watched;
        for (auto [type, beam] : {std::pair{987, 985}, {979, 983}, {946, 948}}) {
            watched.push_back({type, bench.actorOfType(type), bench.actorOfType(beam), std::vector<bool>(switches.size(), false)});
            ASSERT_TRUE(watched.back().emitter && watched.back().beam) << type;
        }
        // Two sweeps to and fro.
        for (int i = 0; i < 1200; ++i) {
            bench.step();
            for (Watched& w : watched) {
                const Box e{w.emitter->colX, w.emitter->colY, w.emitter->cacheWidth, w.emitter->cacheHeight};
                for (std::size_t r = 0; r < switches.size(); ++r) {
                    const Box& s = switches[r];
                    const bool in = e.x < s.x + s.w && s.x < e.x + e.w && e.y < s.y + s.h && s.y < e.y + e.h;
                    w.edges += in != w.inside[r];
                    w.inside[r] = in;
                }
                w.looks.insert(w.beam->getAnimation());
            }
        }
        for (const Watched& w : watched) {
            SCOPED_TRACE(w.type);
            EXPECT_GE(w.edges, 8) << "each sweep crosses two switches or more";
            const auto told = bench.log().all({.kind = "message", .name = "_customEvent_Beam", .id = w.emitter->ID});
            EXPECT_EQ(static_cast<int>(told.size()), w.edges) << bench.log().text();
            EXPECT_EQ(w.looks, (std::set<std::string>{"1", "2"}));
        }
        EXPECT_EQ(traced(bench, "Could not"), 0) << bench.log().text(true);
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


}  // namespace golden_pack_test
