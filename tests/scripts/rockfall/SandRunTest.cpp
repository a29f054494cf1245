// The Sand treasure run: its gated first cycle, the second cycle started
// once by region 2, the shooter clearing of regions 1 and 4, the sand
// waves' speed steps, and a run without regions 2 and 4.

#include "RockfallContent.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sand_run_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using rockfall_test::game;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

using Drop = std::pair<int, double>;  // ms, x

std::vector<Drop> rocksAt(ScriptBench& bench, const std::vector<double>& xs) {
    std::vector<Drop> out;
    for (const BenchRecord& r : bench.log().records()) {
        if (r.kind != "actor" || (r.action != "created" && r.action != "reused") || (r.id != 1234 && r.id != 1198)) continue;
        for (double x : xs)
            if (r.x == x && r.y == -31) out.emplace_back(r.time, r.x);
    }
    return out;
}

std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Region entries come from the world's contacts, heard in the next step.
void moveTo(const std::shared_ptr<Actor>& a, double x, double y) { a->setXY(x, y, true); }

const std::vector<double> FIRST = {720, 992};
const std::vector<double> SECOND = {1776, 1520, 1712, 1988, 1584, 1648, 2044};

TEST(SandRun, TheFirstCycleRunsUntilRegionOneAndItsPendingShoutFindsTheFlagOff) {
    ScriptBench bench({.game = &game(), .scene = 108});
    bench.run(2990);
    EXPECT_EQ(rocksAt(bench, FIRST), (std::vector<Drop>{{0, 720}, {0, 992}, {2600, 720}, {2600, 992}}));
    // The left rock of each wave is sent left; the rocks are on the middle layer.
    EXPECT_EQ(bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_GoLeft"}).size(), 2u);
    for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = 1234}))
        if (r.action != "recycled" && r.y == -31) {
            EXPECT_EQ(r.layer, 1);
        }

    moveTo(placed(1), 310, 110);
    bench.step(2);
    ASSERT_EQ(bench.time(), 3010);
    bench.run(8000);
    EXPECT_TRUE(bench.log().has({.kind = "message", .name = "_customEvent_Rocks1", .time = 5190})) << "the pending shout still comes";
    EXPECT_EQ(rocksAt(bench, FIRST).size(), 4u) << "nothing at 5190 or later";
}

TEST(SandRun, WithoutRegionOneTheFirstCycleKeepsItsRhythm) {
    ScriptBench bench({.game = &game(), .scene = 108});
    bench.run(7800);
    std::vector<int> times;
    for (const Drop& d : rocksAt(bench, {720})) times.push_back(d.first);
    EXPECT_EQ(times, (std::vector<int>{0, 2600, 5190, 7780}));
}

TEST(SandRun, SpawnRocksOneOffInTheContentMakesNoFirstCycleRock) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::NO_SPAWN_RUN});
    bench.run(6000);
    EXPECT_TRUE(rocksAt(bench, FIRST).empty());
}

TEST(SandRun, RegionOneClearsTheShootersLeftOfAThousandAndRegionFourTheRestOnce) {
    ScriptBench bench({.game = &game(), .scene = 108});
    bench.step();
    // Held here: a recycled actor is no longer found by its ID.
    const std::shared_ptr<Actor> shooters[] = {placed(40), placed(41), placed(42), placed(43)};
    auto player = placed(1);
    moveTo(player, 310, 110);
    bench.step(2);
    EXPECT_TRUE(shooters[0]->recycled);
    EXPECT_FALSE(shooters[1]->recycled) << "x 1000 is not below 1000";
    EXPECT_TRUE(shooters[2]->recycled);
    EXPECT_FALSE(shooters[3]->recycled);
    EXPECT_TRUE(ScriptActors::getRegion(1)) << "region 1 stays";

    moveTo(player, 710, 110);
    bench.step(2);
    EXPECT_TRUE(shooters[1]->recycled);
    EXPECT_TRUE(shooters[3]->recycled);
    EXPECT_FALSE(ScriptActors::getRegion(4));
}

// Region 0 is the world treasure every treasure scene has: the player
// reaching it ends the run and saves the world's completion.
TEST(SandRun, ThePlayerReachingRegionZeroCompletesTheWorldOnce) {
    ScriptBench bench({.game = &game(), .scene = 108});
    bench.step();
    auto player = placed(1);
    moveTo(player, 2160, 110);
    bench.step(2);
    EXPECT_TRUE(player->recycled);
    EXPECT_EQ(bench.log().all({.kind = "save", .action = "written"}).size(), 1u) << bench.log().text();
    bench.step(10);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
}

TEST(SandRun, RegionTwoEnteredTwiceInOneStepStartsOneSecondCycle) {
    ScriptBench bench({.game = &game(), .scene = 108});
    bench.run(1000);
    moveTo(placed(1), 505, 110);
    moveTo(placed(52), 510, 110);
    bench.step();
    const int entered = bench.time();
    bench.step();
    EXPECT_FALSE(ScriptActors::getRegion(2));
    bench.run(4000);
    std::vector<Drop> want;
    for (int t : {entered, entered + 2590})
        for (double x : {1776, 1520, 1712, 1988}) want.emplace_back(t, x);
    for (int t : {entered + 1300, entered + 3880})
        for (double x : {1584, 1648, 2044}) want.emplace_back(t, x);
    std::stable_sort(want.begin(), want.end(), [](const Drop& a, const Drop& b) { return a.first < b.first; });
    EXPECT_EQ(rocksAt(bench, SECOND), want);
    const auto kinds = [&bench](double x) {
        for (const BenchRecord& r : bench.log().records())
            if (r.kind == "actor" && r.x == x && r.y == -31) return r.id;
        return -1;
    };
    EXPECT_EQ(kinds(1776), 1234);
    EXPECT_EQ(kinds(1520), 1198);
    EXPECT_EQ(kinds(1648), 1198);
    EXPECT_EQ(kinds(2044), 1234);
}

TEST(SandRun, TheSandWavesSpeedUpAtTenAndTwentySecondsLessAStep) {
    ScriptBench bench({.game = &game(), .scene = 108});
    const auto waves = bench.actorsOfType(1293);
    ASSERT_EQ(waves.size(), 2u);
    const auto speeds = [&waves](double want) {
        // A body keeps its speed in floats.
        for (const auto& w : waves) EXPECT_NEAR(w->getXVelocity(), want, 1e-6);
    };
    speeds(4.0);
    for (const auto& w : waves) EXPECT_EQ(ScriptBench::view(w).animation, "2");
    bench.run(9990);
    speeds(4.0);
    bench.step();
    speeds(4.1);
    bench.run(9980);
    ASSERT_EQ(bench.time(), 19980);
    speeds(4.1);
    bench.step();
    speeds(4.2);
}

TEST(SandRun, WithoutRegionsTwoAndFourTheRegistrationTracesAndTheRunGoesOn) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::BARE_RUN});
    int missing = 0;
    for (const BenchRecord& r : bench.log().all({.kind = "trace"}))
        if (r.name.find("null region") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 2) << bench.log().text(true);
    bench.step();
    auto left = placed(40);
    auto right = placed(41);
    moveTo(placed(1), 310, 110);
    bench.step(2);
    EXPECT_TRUE(left->recycled);
    bench.run(3000);
    EXPECT_EQ(rocksAt(bench, FIRST).size(), 2u);
    // The made strips take the free IDs 4 and 5: the clearing must not follow them.
    moveTo(placed(1), 960, 150);
    bench.step(2);
    EXPECT_FALSE(right->recycled);
}

// Each rock goes under what its layer holds right after it is made; the
// waves go over everything 100 ms after the start, what came since included.
TEST(SandRun, RocksGoUnderTheirLayerAndTheWavesOverItAtAHundredMilliseconds) {
    ScriptBench bench({.game = &game(), .scene = 108});
    const auto waves = bench.actorsOfType(1293);
    ASSERT_EQ(waves.size(), 2u);
    const auto index = [](const std::shared_ptr<Actor>& a) { return ScriptBench::view(a).indexInLayer; };
    const auto rocksAtTheBottom = [&] {
        const auto rocks = bench.actorsOfType(1234);
        ASSERT_EQ(rocks.size(), 2u);
        for (const auto& r : rocks) {
            EXPECT_EQ(ScriptBench::view(r).layer, 1);
            EXPECT_LT(index(r), 2) << "rock at x " << r->getX();
        }
    };
    rocksAtTheBottom();
    bench.run(50);
    // Made on the waves' layer, so it starts on top of it.
    auto marker = std::dynamic_pointer_cast<Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(1204), 100, 100, com::tessary::behavior::Script::MIDDLE));
    ASSERT_TRUE(marker);
    ASSERT_EQ(ScriptBench::view(marker).layer, 1);
    bench.run(40);
    ASSERT_EQ(bench.time(), 90);
    for (const auto& w : waves) EXPECT_LT(index(w), index(marker));
    bench.step();
    for (const auto& w : waves) EXPECT_GT(index(w), index(marker));
    bench.run(2510);
    ASSERT_EQ(bench.time(), 2610);
    EXPECT_EQ(rocksAt(bench, FIRST).size(), 4u);
    rocksAtTheBottom();
}

}  // namespace

}  // namespace sand_run_test
