// The Golden levels and the rock drops on the game's own pack: the beam
// emitters cross their switches (in normal physics: simple physics sees an
// actor enter a region only while it meets something), the sparkles end
// themselves and the rocks come down.

#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
