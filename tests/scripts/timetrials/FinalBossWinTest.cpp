// The final-boss win on the bench: the player replaced by the runner, the
// achievements by mode and deaths (in the list, the save and the store),
// 104 in normal play, and the way out to the results or the ending.

#include "TrialsContent.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "support/bench/ScriptBench.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace final_boss_win_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using Keys = std::vector<std::string>;

// Anything that isn't a list gives no keys, so an attribute that was never written compares as
// empty instead of crashing the test.
Keys keysOf(const rt::Dynamic& list) {
    Keys keys;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) keys.push_back(a->get(i).toString());
    return keys;
}

// One win: the mode, deaths and store state it starts from, then what it must leave behind. Both
// key lists are compared in order, so they also fix the order of the grants.
struct Row {
    double mode;
    double deaths;
    // The game's own switch for the store, passed in as an attribute; running below is the state
    // of the store itself. Both must be true before a call is expected in storeCalls.
    bool steamworks;
    bool running;
    Keys keys;
    Keys storeCalls;
    int scene;
};

// Puts a recording store behind the static Steam service. GoogleTest builds a new fixture for each
// test, so each gets its own store, and TearDown takes it out so that no later test reports into
// it.
class FinalBossWin : public ::testing::Test {
protected:
    void SetUp() override { fw::Steam::setService(store); }
    void TearDown() override { fw::Steam::setService(nullptr); }
    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
};

TEST_F(FinalBossWin, GrantsByModeAndDeathsAndLeavesForTheirScene) {
    // The limits include their number: in mode 5, 10 deaths still earn NoDeathsWorld and 11 don't,
    // while 3 earn NoDeathsGolden as well. Mode 4 with 3 deaths gets NoDeathsGolden but not
    // NoDeathsWorld. The last two rows silence the store, once by the attribute and once by the
    // store not running; the game's own list fills all the same.
    const Row rows[] = {
        {5, 10, true, true, {"NoDeathsWorld", "GoldenTreasure"}, {"nodeaths_world", "golden_treasure"}, 86},
        {5, 3, true, true, {"NoDeathsWorld", "GoldenTreasure", "NoDeathsGolden"}, {"nodeaths_world", "golden_treasure", "nodeaths_golden"}, 86},
        {5, 11, true, true, {"GoldenTreasure"}, {"golden_treasure"}, 86},
        {4, 3, true, true, {"GoldenTreasure", "NoDeathsGolden"}, {"golden_treasure", "nodeaths_golden"}, 84},
        {0, 5, true, true, {"GoldenTreasure"}, {"golden_treasure"}, 77},
        {5, 3, false, true, {"NoDeathsWorld", "GoldenTreasure", "NoDeathsGolden"}, {}, 86},
        {4, 0, true, false, {"GoldenTreasure", "NoDeathsGolden"}, {}, 84},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + ", deaths " + std::to_string(row.deaths) + (row.steamworks ? ", on" : ", off") +
                     (row.running ? ", running" : ""));
        // The rows share one store, so its state is set before init is called again and the calls
        // of the row before are dropped.
        store->running = row.running;
        store->achievements.clear();
        fw::Steam::setService(store);
        fw::Steam::init(480);
        ScriptBench bench({.game = &trialstest::game(), .scene = 76,
                           .attributes = {{"Time Trial Mode", row.mode}, {"Death Counter", row.deaths}, {"Steamworks On", row.steamworks}}});
        bench.step();
        auto player = bench.actorOfType(473);
        ASSERT_TRUE(player);
        // Read now because the win removes the player; the runner must be made at this spot.
        const double px = player->getX(), py = player->getY();
        bench.log().clear();
        // Start of the clock for the delayed music checked at the end of the row.
        const int won = bench.time();
        Script::shoutToScene("_customEvent_FinalBossWin", rt::Array::make());

        // No step lies between the shout and these checks: the whole exchange of actors has to
        // happen inside the call.
        EXPECT_TRUE(bench.actorsOfType(473).empty());
        for (int type : {612, 486, 1087}) EXPECT_TRUE(bench.actorsOfType(type).empty()) << type;
        auto runner = bench.actorOfType(603);
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->getAnimation(), "Run L");
        EXPECT_EQ(runner->getXVelocity(), -6);
        EXPECT_EQ(runner->getYVelocity(), 6);
        // The creation record holds the place where the runner was made, rounded to whole pixels,
        // whatever its speed does to it later.
        const BenchRecord* made = bench.log().find({.kind = "actor", .id = 603});
        ASSERT_TRUE(made);
        EXPECT_EQ(made->x, std::round(px));
        EXPECT_EQ(made->y, std::round(py));

        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), row.keys);
        EXPECT_EQ(store->achievements, row.storeCalls);
        const BenchRecord* save = bench.log().find({.kind = "save", .name = "mySave"});
        ASSERT_TRUE(save);
        auto stored = save->value.as<rt::Record>();
        ASSERT_TRUE(stored);
        EXPECT_EQ(keysOf(stored->field("Achievements List")), row.keys) << "the slot holds every grant of this win";

        // Modes 4 and 5 are the trials in this table; the row with mode 0 takes the normal way
        // out, with a shorter switch, a fade instead of sound 1121 and no results actor.
        const bool trial = row.mode == 4 || row.mode == 5;
        EXPECT_EQ(bench.log().all({.kind = "message", .action = "say", .name = "_customEvent_InterruptTimer"}).size(), trial ? 1u : 0u);
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 1121, .channel = 2}).size(), trial ? 1u : 0u);
        if (trial) {
            EXPECT_EQ(ScriptSaving::getGameAttribute("Ad Counter").toFloat(), 8);
        }
        const auto switches = bench.log().all({.kind = "switch"});
        // Exactly one switch: a second one would mean that both ways out were taken.
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].id, row.scene);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, trial ? 1.8 : 1.0);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, trial ? 0.8 : 0.4);
        if (trial) {
            // The results actor is queued for the scene being entered, not made in the boss scene,
            // hence the "next scene" action.
            const BenchRecord* results = bench.log().find({.kind = "actor", .action = "next scene", .id = 1109});
            ASSERT_TRUE(results);
            EXPECT_EQ(results->x, 80);
            EXPECT_EQ(results->y, 104);
            // Runs past the 1700 ms delay. The loop's recorded time is compared exactly, so it
            // must start 0.1 s before the 1.8 s leave is over.
            bench.run(1800);
            EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 597, .channel = 0, .time = won + 1700}));
        } else {
            EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "fade out", .channel = 0}));
        }
    }
}

TEST_F(FinalBossWin, NormalPlayLists104OnceAndAGrantedKeyOnceButTellsTheStoreAgain) {
    fw::Steam::init(480);
    // No mode is given: 5 deaths then bring GoldenTreasure alone, as in the mode 0 row above.
    ScriptBench bench({.game = &trialstest::game(), .scene = 76,
                       .attributes = {{"Death Counter", 5}, {"Steamworks On", true}}});
    bench.step();
    Script::shoutToScene("_customEvent_FinalBossWin", rt::Array::make());
    // The second win in the same scene finds 104 and the key already listed, which is what the
    // counts below depend on.
    Script::shoutToScene("_customEvent_FinalBossWin", rt::Array::make());
    auto completed = ScriptSaving::getGameAttribute("Levels Completed List").asArray();
    ASSERT_TRUE(completed);
    // Counts instead of searching, so that a second 104 shows up as 2.
    int found = 0;
    for (int i = 0; i < completed->length(); ++i) found += completed->get(i).toFloat() == 104 ? 1 : 0;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), Keys{"GoldenTreasure"});
    // The list guards against doubles but the store call doesn't hang on it: each win sends the
    // key again.
    EXPECT_EQ(store->achievements, (Keys{"golden_treasure", "golden_treasure"}));
    // Sound 1121 belongs to the trial's way out and must stay silent here.
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound", .action = "play", .id = 1121}));
}

}  // namespace

}  // namespace final_boss_win_test
