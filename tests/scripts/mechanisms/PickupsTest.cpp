// The sparkling pickups: where and when sparkles fall, and the burst with
// its flash, pieces, door sweep and end.

#include "MechanismsContent.h"
#include "MechanismsFixture.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pickups_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using mechanisms_test::count;
using mechanisms_test::game;
using mechanisms_test::placed;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// Sparkles of the top layer near one pickup (the bursts' go to the bottom).
std::vector<BenchRecord> sparklesNear(ScriptBench& bench, double y) {
    std::vector<BenchRecord> out;
    // A sparkle counts whether its actor was made new or taken back from the pool. A band of 20
    // pixels is enough to tell the pickups apart, since the cases ask for 50, 250 and 450.
    for (const auto& r : bench.log().all({.kind = "actor", .id = 497}))
        if ((r.action == "created" || r.action == "reused") && std::abs(r.y - y) < 20) out.push_back(r);
    return out;
}

// Reads the log after the run, so sparkles that have already gone still count. The box follows
// from y0 and xHigh: for the pickup at 50 the sparkles must start between 46 and 60 in y and
// between 96 and 117 in x.
TEST(Pickups, SparklesFallInTheirBoxOnePeriodApartTheFirstOnePeriodAfterInit) {
    struct Case {
        int aid;
        double y0;
        int xHigh;
        int period;
    };
    for (const Case& c : {Case{50, 50, 117, 600}, Case{51, 250, 116, 600}, Case{52, 450, 116, 900}}) {
        SCOPED_TRACE(c.aid);
        ScriptBench bench({.game = &game(), .scene = 4, .physicsMode = 1});
        // Thirty periods, 18000 ms for a period of 600, leave room for thirty sparkles; asking for
        // 29 lets the one due at the very end be absent.
        bench.run(30 * c.period);
        const auto made = sparklesNear(bench, c.y0);
        ASSERT_GE(made.size(), 29u) << bench.log().text();
        EXPECT_EQ(made[0].time, c.period);
        EXPECT_EQ(made[1].time, 2 * c.period);
        double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
        for (const auto& r : made) {
            xMin = std::min(xMin, r.x), xMax = std::max(xMax, r.x);
            yMin = std::min(yMin, r.y), yMax = std::max(yMax, r.y);
        }
        EXPECT_GE(xMin, 96);
        EXPECT_LE(xMax, c.xHigh);
        EXPECT_GE(yMin, c.y0 - 4);
        EXPECT_LE(yMax, c.y0 + 10);
        EXPECT_EQ(ScriptBench::view(bench.actorsOfType(497).front()).animation, "1");
    }
}

TEST(Pickups, ABurstHappensOnceWithItsFlashPiecesSweepAndEnd) {
    ScriptBench bench({.game = &game(), .scene = 4, .physicsMode = 1});
    bench.step();
    auto gem = placed(50);
    auto door = placed(53);
    // Recycled before the burst, which leaves the door above as the one receiver of the stars
    // message.
    ScriptActors::recycleActor(placed(54));
    bench.log().clear();
    // Two touches fall in the same step and a third one step later, so the single sound and flash
    // below show that neither repeat starts a second burst.
    bench.collide(gem, placed(1), {.top = true});
    bench.collide(gem, placed(1), {.left = true});
    bench.step();
    bench.collide(gem, placed(1), {.top = true});
    bench.step();
    EXPECT_EQ(ScriptBench::view(gem).animation, "2");
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 496, .channel = 2}), 1);
    EXPECT_EQ(ScriptBench::view(door).animation, "2");
    const auto stars = bench.log().all({.kind = "message", .name = "_customEvent_Stars"});
    ASSERT_EQ(stars.size(), 1u) << "the live door only";
    EXPECT_EQ(stars[0].id, door->ID);
    EXPECT_EQ(count(bench, {.kind = "actor", .action = "created", .id = 958}), 1);
    std::vector<std::shared_ptr<Actor>> pieces;
    // Burst pieces and falling sparkles share type 497; the gem's own layer picks out the pieces.
    for (const auto& p : bench.actorsOfType(497))
        if (ScriptBench::view(p).layer == ScriptBench::view(gem).layer) pieces.push_back(p);
    ASSERT_EQ(pieces.size(), 8u);
    // An empty entry means that this speed is not checked. The rows follow the order in which the
    // bench lists the pieces: four straight ones at 6, then four diagonal ones at 3 and 5.
    const std::optional<double> speeds[8][2] = {{-6, {}}, {6, {}}, {{}, -6}, {{}, 6}, {-3, -5}, {3, -5}, {3, 5}, {-3, 5}};
    for (std::size_t i = 0; i < 8; ++i) {
        if (speeds[i][0]) {
            EXPECT_DOUBLE_EQ(pieces[i]->getXVelocity(), *speeds[i][0]) << i;
        }
        if (speeds[i][1]) {
            EXPECT_DOUBLE_EQ(pieces[i]->getYVelocity(), *speeds[i][1]) << i;
        }
    }
    bench.run(400);
    EXPECT_TRUE(gem->recycled);
}

TEST(Pickups, TheOffsetAndDirectionShiftEveryPieceAndAStillTreasureNeverBursts) {
    ScriptBench bench({.game = &game(), .scene = 4, .physicsMode = 1});
    bench.step();
    auto treasure = placed(51);
    // Direction 90 with offset 10 moves the start 10 pixels down and none sideways, which is why
    // the checks below expect cx and cy + 10.
    treasure->setValue("ActorEvents_1057", "_Offset", rt::Dynamic(10));
    treasure->setValue("ActorEvents_1057", "_Direction", rt::Dynamic(90));
    const double cx = treasure->getXCenter();
    const double cy = treasure->getYCenter();
    bench.collide(treasure, placed(1), {.bottom = true});
    int pieces = 0;
    // No step has run since the touch, so the pieces are still where they started.
    for (const auto& p : bench.actorsOfType(497)) {
        if (std::abs(p->getXCenter() - cx) > 1 || (p->getXVelocity() == 0 && p->getYVelocity() == 0)) continue;
        ++pieces;
        EXPECT_NEAR(p->getXCenter(), cx, 1e-6);
        EXPECT_NEAR(p->getYCenter(), cy + 10, 1e-6);
    }
    EXPECT_EQ(pieces, 8);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_Stars"})) << "no sweep but from the gem";

    auto still = placed(52);
    const std::string before = ScriptBench::view(still).animation;
    for (int i = 0; i < 3; ++i) {
        bench.collide(still, placed(1), {.top = true});
        bench.step();
    }
    EXPECT_EQ(ScriptBench::view(still).animation, before);
    // The log is not cleared in this test, so the one sound is the treasure's and the three
    // touches of the still one added none.
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 496}), 1);
    bench.run(1000);
    EXPECT_FALSE(still->recycled);
}

}  // namespace

}  // namespace pickups_test
