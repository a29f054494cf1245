// The hub's entry: its music and sparkles, the trophies and the player by
// the marks, the introduction on the first visit, and the hall's
// achievement on every entry.

#include "HubTesting.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "framework/store/Steam.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace hub_entry_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using hubtest::atHub;
using testsupport::ScriptBench;

// Anything that is not a list gives an empty result, so a damaged attribute fails a comparison
// with expected names instead of crashing.
std::vector<std::string> textsOf(const rt::Dynamic& list) {
    std::vector<std::string> texts;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) texts.push_back(a->get(i).toString());
    return texts;
}

// Puts a recording store behind Steam for each test. The service is set before init, so that init
// meets this store, and it is taken out again afterwards so that later tests do not reach it.
// GoogleTest builds a new fixture per test, so records do not carry over between tests.
class HubEntry : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Steam::setService(store);
        fw::Steam::init(480);
    }
    void TearDown() override { fw::Steam::setService(nullptr); }
    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
};

TEST_F(HubEntry, TheMarksDecideTheTrophiesThePlayerAndTheIntroduction) {
    struct Row {
        std::initializer_list<int> marks;
        std::vector<int> trophies;
        std::optional<std::pair<double, double>> player;
        bool introduction;
        bool doorTriggerKept;
    };
    // The introduction plays, and no player is placed, while neither 1001 nor all four treasures
    // are marked. Each treasure brings its own trophy: 201 and 203 alone give 646 and 667. Mark
    // 1002 means the door is already open, so its trigger is gone and the player starts beside it
    // at 944 instead of 64.
    const Row rows[] = {
        {{}, {}, std::nullopt, true, true},
        {{201, 203}, {646, 667}, std::nullopt, true, true},
        {{201, 202, 203, 204}, {646, 665, 667, 669}, std::make_pair(64.0, 112.0), false, true},
        {{1001}, {}, std::make_pair(64.0, 112.0), false, true},
        {{1001, 1002, 201, 202, 203, 204}, {646, 665, 667, 669}, std::make_pair(944.0, 112.0), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(hubtest::listOf(row.marks).toString());
        // The store is shared by all rows of this test, so the achievement of the row before has
        // to be dropped.
        store->achievements.clear();
        ScriptBench bench(atHub(row.marks, {{"Steamworks On", true}}));

        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 992, .channel = 0, .time = 0}));
        std::vector<int> trophies;
        for (const auto& r : bench.log().all({.kind = "actor", .action = "created"}))
            if (r.id == 646 || r.id == 665 || r.id == 667 || r.id == 669) {
                trophies.push_back(r.id);
                EXPECT_EQ(r.y, 115);
            }
        EXPECT_EQ(trophies, row.trophies);
        for (int type : row.trophies) EXPECT_EQ(bench.actorOfType(type)->getAnimation(), "2");

        auto players = bench.actorsOfType(473);
        // An ASSERT, because players[0] is read below.
        ASSERT_EQ(players.size(), row.player ? 1u : 0u);
        if (row.player) {
            EXPECT_EQ(players[0]->getX(), row.player->first);
            EXPECT_EQ(players[0]->getY(), row.player->second);
            EXPECT_FALSE(players[0]->isBehaviorEnabled("Camera Follow Player"));
        }
        EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_Info"}).size(), row.introduction ? 1u : 0u);
        EXPECT_EQ(bench.actorsOfType(598).size(), row.introduction ? 1u : 0u);

        EXPECT_EQ(ScriptActors::getRegion(1) != nullptr, row.doorTriggerKept);
        // With the trigger removed, adding its listener meets a null region. That is traced once
        // and the entry goes on.
        EXPECT_EQ(hubtest::tracesWith(bench, "SceneEvents_73: Cannot add listener function to null region."), row.doorTriggerKept ? 0 : 1);
        // "7" is the same animation that the opening sequence ends on.
        EXPECT_EQ(bench.actorOfType(997)->getAnimation(), row.doorTriggerKept ? "1" : "7");
        if (!row.doorTriggerKept) {
            EXPECT_EQ(players[0]->getAnimation(), "Idle L");
        }

        // One achievement under two names: the game's own list holds "HallOfChallenges", the store
        // is given "hall_of_challenges".
        EXPECT_EQ(textsOf(ScriptSaving::getGameAttribute("Achievements List")), std::vector<std::string>{"HallOfChallenges"});
        EXPECT_EQ(store->achievements, std::vector<std::string>{"hall_of_challenges"});
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"})) << "entering saves nothing";
    }
}

TEST_F(HubEntry, TheStoreIsAskedOnEveryEntryOnlyWhileWantedAndRunning) {
    struct Row {
        rt::Dynamic steamworks;
        bool running;
        bool asked;
    };
    // The store is asked in the first row alone: a false or null "Steamworks On" stops it, and so
    // does a store that is not running.
    const Row rows[] = {{rt::Dynamic(true), true, true}, {rt::Dynamic(false), true, false}, {rt::Dynamic(), true, false}, {rt::Dynamic(true), false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steamworks.toString() + (row.running ? " running" : ""));
        store->running = row.running;
        store->achievements.clear();
        auto listed = rt::Array::make();
        // The name is listed beforehand. This shows that the store is asked again all the same,
        // while the list gains no second copy.
        listed->push(rt::Dynamic("HallOfChallenges"));
        ScriptBench bench(atHub({1001}, {{"Steamworks On", row.steamworks}, {"Achievements List", rt::Dynamic(listed)}}));
        EXPECT_EQ(textsOf(ScriptSaving::getGameAttribute("Achievements List")), std::vector<std::string>{"HallOfChallenges"});
        EXPECT_EQ(store->achievements.size(), row.asked ? 1u : 0u);
    }
}

TEST_F(HubEntry, SparklesComeFromSceneTimersAnywhereOnAScreenSizedSquare) {
    ScriptBench bench(atHub({1001}));
    bench.run(5300);
    std::vector<int> ones, zeros;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "created", .id = 497})) {
        EXPECT_GE(r.x, 0);
        // The limits are the 320 by 180 stage, not the hub, which is 1024 wide.
        EXPECT_LE(r.x, 320);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y, 180);
        (r.time % 800 == 0 && (r.time % 1300 != 0) ? ones : zeros).push_back(r.time);
    }
    // Two timers, of 800 and 1300 ms. In 5300 ms the first fires six times, up to 4800, and the
    // second four times, up to 5200. Their first common time is 10400, so within this run the
    // remainder of the time tells them apart.
    EXPECT_EQ(ones, (std::vector<int>{800, 1600, 2400, 3200, 4000, 4800}));
    EXPECT_EQ(zeros, (std::vector<int>{1300, 2600, 3900, 5200}));
}

TEST_F(HubEntry, DamagedListsAreReplacedAndTheHubGoesOn) {
    {
        ScriptBench bench(atHub({1001}, {{"Achievements List", rt::Dynamic(7)}}));
        EXPECT_EQ(textsOf(ScriptSaving::getGameAttribute("Achievements List")), std::vector<std::string>{"HallOfChallenges"});
        // The trace quotes the value that was replaced, here 7.
        EXPECT_EQ(hubtest::tracesWith(bench, "\"Achievements List\" held 7, not a list"), 1);
        EXPECT_EQ(bench.actorsOfType(473).size(), 1u);
    }
    {
        // No marks are left to read: the introduction plays, and its mark lands in a list.
        ScriptBench bench(atHub({}, {{"Levels Completed List", rt::Dynamic("1001")}}));
        // At least one, since the damaged list may be traced at more than one read.
        EXPECT_GE(hubtest::tracesWith(bench, "Levels Completed List"), 1);
        EXPECT_EQ(bench.actorsOfType(598).size(), 1u);
        com::tessary::behavior::Script::shoutToScene("_customEvent_Skip", nullptr);
        // The text "1001" did not count as the mark, or the introduction would not have played.
        // The 1001 in this list was written by the skip.
        EXPECT_EQ(ScriptSaving::getGameAttribute("Levels Completed List").toString(), "[1001]");
    }
}

}  // namespace

}  // namespace hub_entry_test
