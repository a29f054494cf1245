// The treasures on the game's own pack: the Grass treasure scene traces
// its death counter and sets its hazards running, and its region 0 ends
// the world; each world's secret level holds its secret treasure.

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace treasure_pack_test {

namespace {

using testsupport::ScriptBench;

// The pack is fetched once and kept for all tests here. The pointer is dereferenced unchecked, so
// gamePack() has to deliver a folder.
testsupport::ContentFolder& pack() {
    static std::unique_ptr<testsupport::ContentFolder> folder = testsupport::ContentFolder::gamePack();
    return *folder;
}

// The counter is traced as two records in a row, the label and then the value, so the test looks
// for the label and reads the one after it.
TEST(TreasurePack, TheGrassTreasureSceneTracesItsCounterAndItsHazardsRunRight) {
    ScriptBench bench({.game = &pack(), .scene = 26});
    std::vector<std::string> traces;
    for (const auto& r : bench.log().all({.kind = "trace"})) traces.push_back(r.name);
    auto at = std::find(traces.begin(), traces.end(), "death counter");
    ASSERT_NE(at, traces.end()) << bench.log().text(true);
    ASSERT_NE(at + 1, traces.end());
    EXPECT_EQ(*(at + 1), "0");
    const auto hazards = bench.actorsOfType(626);
    ASSERT_EQ(hazards.size(), 2u);
    std::vector<double> before;
    for (const auto& h : hazards) before.push_back(h->getX(false));
    bench.run(1000);
    // A hazard should cover 42 pixels in the 1000 ms, give or take 2 for the steps at either end.
    for (std::size_t i = 0; i < hazards.size(); ++i) EXPECT_NEAR(hazards[i]->getX(false) - before[i], 42, 2) << i;
}

// The setup sets no mode, so each scene is expected to lead to the next one, as 26 to 27, and not
// to a results scene.
TEST(TreasurePack, EachTreasureSceneEndsItsWorldAtRegionZero) {
    struct Case {
        int scene, next;
    };
    for (const Case& c : {Case{26, 27}, Case{43, 44}, Case{58, 59}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = &pack(), .scene = c.scene});
        bench.step();
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(player);
        // The one point (600, 120) must lie inside region 0 of all three scenes of the pack.
        player->setXY(600, 120, true);
        bench.step(2);
        EXPECT_TRUE(bench.log().has({.kind = "switch", .id = c.next}));
        EXPECT_TRUE(bench.log().has({.kind = "save", .name = "mySave"}));
    }
}

TEST(TreasurePack, EachSecretLevelHoldsItsTreasure) {
    struct Case {
        int scene, treasure;
    };
    for (const Case& c : {Case{28, 646}, Case{41, 665}, Case{55, 667}, Case{72, 669}}) {
        SCOPED_TRACE(c.scene);
        ScriptBench bench({.game = &pack(), .scene = c.scene});
        bench.step();
        // Exactly one is wanted: a missing treasure and a doubled one both fail.
        EXPECT_EQ(bench.actorsOfType(c.treasure).size(), 1u);
    }
}

}  // namespace

}  // namespace treasure_pack_test
