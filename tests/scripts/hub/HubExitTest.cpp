// The hub's exits: a save, then the pose double running on, the player,
// region and controls gone, the music faded and the switch to the level
// select with the leaving music under its fade; one shot for both exits.

#include "HubTesting.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hub_exit_test {

namespace {

using com::tessary::behavior::ScriptActors;
using hubtest::atHub;
using hubtest::walkInto;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// Position of the first matching record, or the record count if none matches, so a missing record
// sorts after every real one. A missing save therefore fails the order check below.
std::size_t indexOf(const ScriptBench& bench, const testsupport::RecordMatch& match) {
    const auto& records = const_cast<ScriptBench&>(bench).log().records();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (testsupport::BenchLog::matches(records[i], match)) return i;
    return records.size();
}

TEST(HubExit, EachExitSavesThenSendsThePoseOnAndLeavesForTheLevelSelect) {
    struct Row {
        int region;
        double x;
        const char* run;
        double xVelocity;
    };
    // The right exit covers x 976 to 1024 and the left one 0 to 48. The fractions test rounding
    // both ways: 990.6 puts the pose at 991, 10.4 at 10.
    for (const Row& row : {Row{2, 990.6, "Run R", 6}, Row{0, 10.4, "Run L", -6}}) {
        SCOPED_TRACE(row.region);
        ScriptBench bench(atHub({1001}));
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(player);
        // Drops what entering the hub recorded, so the lists compared below hold the exit alone.
        bench.log().clear();
        player->setXY(row.x, 100.3, true);
        bench.step();
        for (int i = 0; i < 3 && !bench.log().find({.kind = "save"}); ++i) bench.step();
        const BenchRecord* save = bench.log().find({.kind = "save", .name = "mySave"});
        ASSERT_TRUE(save) << bench.log().text();
        // The moment of leaving, from which the 900 ms of the leaving music are counted.
        const int left = save->time;
        EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);

        const BenchRecord* pose = bench.log().find({.kind = "actor", .action = "created", .id = 603});
        ASSERT_TRUE(pose);
        EXPECT_EQ(pose->x, std::floor(row.x + 0.5));
        EXPECT_EQ(pose->y, 100);
        EXPECT_EQ(pose->layer, 0);
        // The save has to come first: it must be on record before the pose is created.
        EXPECT_LT(indexOf(bench, {.kind = "save"}), indexOf(bench, {.kind = "actor", .id = 603}));
        auto runner = bench.actorOfType(603);
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->getAnimation(), row.run);
        EXPECT_EQ(runner->getXVelocity(), row.xVelocity);
        EXPECT_EQ(runner->getYVelocity(), 6);
        EXPECT_TRUE(bench.actorsOfType(473).empty());
        EXPECT_EQ(ScriptActors::getRegion(row.region), nullptr);
        // 2 - region names the opposite exit, 0 for 2 and 2 for 0. Its region stays in place, so a
        // state shared by both exits has to block it.
        EXPECT_NE(ScriptActors::getRegion(2 - row.region), nullptr);

        std::vector<int> recycled;
        for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
        // The order counts too: the player goes first, then the controls with 612 at their head.
        EXPECT_EQ(recycled, (std::vector<int>{473, 612, 486, 488, 490, 1083, 1085, 1087}));

        const BenchRecord* fade = bench.log().find({.kind = "sound", .action = "fade out", .channel = 0});
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->seconds, 0.8);
        const auto switches = bench.log().all({.kind = "switch"});
        // Must hold before switches[0] is read.
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].id, 62);
        EXPECT_EQ(switches[0].leave.kind, "FadeOutTransition");
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.0);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.4);
        EXPECT_EQ(switches[0].leave.colour, 0xFF000000u);
        EXPECT_EQ(switches[0].enter.colour, 0xFF000000u);

        bench.run(900);
        // 900 ms lies between two ends: the old music has faded out on channel 0 after 800 ms, and
        // the screen fade lasts until 1000 ms, so scene 73 is still the current one.
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 597, .channel = 0, .time = left + 900}));
        EXPECT_EQ(bench.engine().scene->ID, 73) << "the leaving music starts before the fade ends";
    }
}

TEST(HubExit, TheExitsShareOneShotAndWantAPlayer) {
    ScriptBench bench(atHub({1001}));
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    // Anything but a player leaves both exits armed.
    auto stranger = std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(603), 990, 100, 0));
    walkInto(bench, stranger, 990, 100);
    walkInto(bench, stranger, 10, 100);
    EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);

    walkInto(bench, player, 990, 100);
    ASSERT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    // The first player was recycled on leaving, so a second one is created to try the other exit.
    auto another = std::dynamic_pointer_cast<com::tessary::models::Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(473), 500, 100, 0));
    walkInto(bench, another, 10, 100);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    // The left region is still there, so it was the shared shot that stopped the second player and
    // not a missing trigger.
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);
}

TEST(HubExit, AFailedSaveIsTracedAndThePlayerLeavesAllTheSame) {
    ScriptBench bench(atHub({1001}));
    // Set before the walk, because entering the exit saves at once.
    bench.failSaves(true);
    auto player = bench.actorOfType(473);
    ASSERT_TRUE(player);
    walkInto(bench, player, 990, 100);
    const BenchRecord* save = bench.log().find({.kind = "save", .name = "mySave"});
    ASSERT_TRUE(save);
    // A failed save is still recorded, with ok false, so find() returns it.
    EXPECT_FALSE(save->ok);
    EXPECT_TRUE(bench.actorOfType(603));
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    // Matches the start of the message only; the reason after the colon is left open.
    EXPECT_EQ(hubtest::tracesWith(bench, "Error: Failed to flush save file: "), 1) << bench.log().text(true);
    bench.run(900);
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 597, .channel = 0}));
}

}  // namespace

}  // namespace hub_exit_test
