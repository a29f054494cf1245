// The world-end treasure scenes on the bench: the start-ups, the player
// entering region 0 (pose, marks, achievements granted before the one
// save, the three ways on), the latch, a failed save and damaged values.
// Scene 108's script is the rock run's: a stand-in registers its region 0
// the way that script does.

#include "TreasureContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "scripts/treasures/WorldTreasure.h"
#include "support/bench/ScriptBench.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace world_treasure_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::engine::SceneActor;
using com::tessary::models::Actor;
using scripts::treasures::WorldTreasure;
using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;
using Keys = std::vector<std::string>;

// A value that is no array gives an empty list, so a damaged attribute shows up as a failed
// comparison and not as a crash.
Keys keysOf(const rt::Dynamic& list) {
    Keys keys;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) keys.push_back(a->get(i).toString());
    return keys;
}

// The entries are compared as numbers, so a mark counts whether it was stored as an integer or a
// float. A result of 2 shows a mark that was added twice.
int count(const rt::Dynamic& list, int mark) {
    int n = 0;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) n += a->get(i).toFloat() == mark ? 1 : 0;
    return n;
}

// Finds an actor by the id it has in the scene, such as 1 for the player, not by its type. The
// result is null if there is none, and most callers use it unchecked.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Looks for a part of the text, since traces can carry details after a fixed beginning.
bool traced(ScriptBench& bench, const std::string& text) {
    for (const auto& r : bench.log().all({.kind = "trace"}))
        if (r.name.find(text) != std::string::npos) return true;
    return false;
}

// Scene 108's own script stands in here: a scene script holding "Level
// Completed", whose region 0 listener calls the treasure routine.
struct SandStandIn {
    rt::ObjectPtr script;

    // Call this after the scene has started and before the player moves, since it needs region 0
    // to exist and the entry to be still ahead. A failed assertion leaves only this method, not
    // the calling test.
    void listen() {
        std::vector<rt::Dynamic> none;
        // The class of scene 26 is borrowed because it holds the latch that the treasure routine
        // sets. Scene 108 has no behaviour of its own in this content.
        script = rt::ClassRegistry::instance().createInstance("scripts.SceneEvents_26", none);
        auto* self = dynamic_cast<Script*>(script.get());
        ASSERT_TRUE(self);
        // A strong pointer captured here could keep the script alive through its own listener.
        std::weak_ptr<rt::Object> weak = script;
        self->addActorEntersRegionListener(ScriptActors::getRegion(0), rt::makeClosure("Sand.entered", 1, [weak](std::vector<rt::Dynamic>& args) {
            if (auto s = std::dynamic_pointer_cast<Script>(weak.lock()))
                WorldTreasure::collect(*s, 108, args.empty() ? nullptr : args[0].as<SceneActor>());
            return rt::Dynamic();
        }));
    }
};

// Each test gets a fresh store that records the achievements asked for, while the service it is
// plugged into is global. That is why TearDown takes it out again: later tests would otherwise
// still reach this one.
class WorldTreasureScenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording store is put in place before the service is started.
        fw::Steam::setService(store);
        fw::Steam::init(480);
    }
    void TearDown() override { fw::Steam::setService(nullptr); }

    // The bench at the scene, its player then moved into region 0 at (210.6, 110.4).
    std::unique_ptr<ScriptBench> enter(const BenchSetup& setup, SandStandIn* sand = nullptr) {
        auto bench = std::make_unique<ScriptBench>(setup);
        // The first step lets the scene start before anything is moved. The log is cleared after
        // it, so the counts in the tests cover only what the entry causes.
        bench->step();
        if (sand) sand->listen();
        bench->log().clear();
        placed(1)->setXY(210.6, 110.4, true);
        bench->step();
        // Taken after the step in which the player enters, this is the time that the later checks
        // count from.
        entered = bench->time();
        return bench;
    }

    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
    // Bench time in milliseconds at the entry, set by enter().
    int entered = 0;
};

// Each row plays one whole entry on a new bench: the pose and the clearing, the marks and the
// save, the switch, then the music and the arrival in the target scene.
TEST_F(WorldTreasureScenes, ThePlayerInRegionZeroCompletesTheWorldAndLeavesByTheMode) {
    // Tour fades the music out and starts another piece. Results pauses it, plays a sound and
    // sends the results screen ahead. Next does neither and leaves Time Count alone.
    enum Way { Tour, Results, Next };
    struct Row {
        int scene;
        // Without a value the setup does not name the attribute, and the content's 0 applies. The
        // same goes for the deaths.
        std::optional<int> mode;
        std::optional<int> deaths;
        Keys keys;
        Way way;
        int target;
        std::uint32_t colour;
        int mark;
        // Each row starts with a counter of 1. Modes 2 and 3 should leave it at 8 and mode 6 at 6.
        int adCounter;  // after; 0 untouched
        int music;      // looped at 1700, 0 none
    };
    // The rows sit on the limits. In scene 26, 3 deaths still earn NoDeathsGrass and 4 do not.
    // Mode 5 is the tour in 26, 43 and 58 but leads plainly on in 108, while mode 6 gives results
    // in 108 and leads plainly on in 26.
    const Row rows[] = {
        {26, std::nullopt, 3, {"NoDeathsGrass", "GrassTreasure"}, Next, 27, 0x1B2821, 101, 0, 0},
        {26, 5, 4, {"GrassTreasure"}, Tour, 29, 0x1B2821, 101, 0, 655},
        {43, 2, 0, {"NoDeathsWater", "WaterTreasure"}, Results, 82, 0x1A2529, 102, 8, 597},
        {43, 5, 0, {"NoDeathsWater", "WaterTreasure"}, Tour, 45, 0x231515, 102, 0, 771},
        {58, 3, 10, {"FireTreasure"}, Results, 83, 0x231515, 103, 8, 597},
        {58, 5, 0, {"NoDeathsFire", "FireTreasure"}, Tour, 63, 0x292018, 103, 0, 904},
        {58, 0, 0, {"NoDeathsFire", "FireTreasure"}, Next, 59, 0x231515, 103, 0, 0},
        {108, 6, std::nullopt, {"NoDeathsSand", "SandTreasure"}, Results, 104, 0x231515, 105, 6, 597},
        {108, 5, 0, {"NoDeathsSand", "SandTreasure"}, Next, 109, 0x231515, 105, 0, 0},
        {26, 4, 0, {"NoDeathsGrass", "GrassTreasure"}, Next, 27, 0x1B2821, 101, 0, 0},
        {26, 6, 0, {"NoDeathsGrass", "GrassTreasure"}, Next, 27, 0x1B2821, 101, 0, 0},
    };
    // Pairs the key kept in the game's own list with the id the store is asked for.
    const char* storeIDs[][2] = {{"NoDeathsGrass", "nodeaths_grass"}, {"GrassTreasure", "grass_treasure"}, {"NoDeathsWater", "nodeaths_water"},
                                 {"WaterTreasure", "water_treasure"}, {"NoDeathsFire", "nodeaths_fire"},   {"FireTreasure", "fire_treasure"},
                                 {"NoDeathsSand", "nodeaths_sand"},   {"SandTreasure", "sand_treasure"}};
    for (const Row& row : rows) {
        SCOPED_TRACE("scene " + std::to_string(row.scene) + ", mode " + (row.mode ? std::to_string(*row.mode) : "absent") + ", deaths " +
                     (row.deaths ? std::to_string(*row.deaths) : "absent"));
        // The store is shared by all rows, so what the row before asked for must go first.
        store->achievements.clear();
        // The content has Steamworks On as false. It is turned on here because the row checks what
        // reaches the store.
        BenchSetup setup{.game = &treasurestest::game(), .scene = row.scene, .attributes = {{"Steamworks On", true}, {"Ad Counter", 1}}};
        if (row.mode) setup.attributes.emplace_back("Time Trial Mode", *row.mode);
        if (row.deaths) setup.attributes.emplace_back("Death Counter", *row.deaths);
        // Kept in the row and not inside enter(), so that the script still lives when the bench
        // runs on.
        SandStandIn sand;
        auto bench = enter(setup, row.scene == 108 ? &sand : nullptr);
        auto& log = bench->log();

        // The pose in the player's place, the player and the controls gone, region 0 removed.
        const BenchRecord* made = log.find({.kind = "actor", .id = 603});
        ASSERT_TRUE(made) << log.text(true);
        // The position is rounded, not cut off: 210.6 becomes 211, where cutting would give 210,
        // and 110.4 becomes 110.
        EXPECT_EQ(made->x, 211);
        EXPECT_EQ(made->y, 110);
        EXPECT_EQ(made->layer, 0);
        auto pose = bench->actorOfType(603);
        ASSERT_TRUE(pose);
        EXPECT_EQ(ScriptBench::view(pose).animation, "Run R");
        EXPECT_EQ(pose->getXVelocity(), 6);
        EXPECT_EQ(pose->getYVelocity(), 6);
        // The order counts too: the player is recycled first, then the seven controls in this
        // sequence.
        std::vector<int> recycled;
        for (const auto& r : log.all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
        EXPECT_EQ(recycled, (std::vector<int>{473, 612, 486, 488, 490, 1083, 1085, 1087}));
        // With the region gone, nothing can enter it a second time.
        EXPECT_EQ(ScriptActors::getRegion(0), nullptr);

        // Mark and keys, in the attributes and in the one save.
        EXPECT_EQ(count(ScriptSaving::getGameAttribute("Levels Completed List"), row.mark), 1);
        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), row.keys);
        // Built in the order of the row's keys, so the comparison also checks that the no-deaths
        // achievement is asked for before the treasure.
        Keys asked;
        for (const auto& key : row.keys)
            for (const auto& pair : storeIDs)
                if (key == pair[0]) asked.push_back(pair[1]);
        EXPECT_EQ(store->achievements, asked);
        const auto saves = log.all({.kind = "save", .name = "mySave"});
        // Stops the test if there is no save, since the next line reads the first one.
        ASSERT_EQ(saves.size(), 1u);
        auto stored = saves[0].value.as<rt::Record>();
        ASSERT_TRUE(stored);
        EXPECT_EQ(keysOf(stored->field("Achievements List")), row.keys) << "the save that completes the world holds its achievements";
        EXPECT_EQ(count(stored->field("Levels Completed List"), row.mark), 1);

        // The switch, asked in the save's completion.
        const auto switches = log.all({.kind = "switch"});
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].id, row.target);
        // The bench completes a save at once, so the switch is asked for in the same step as the
        // entry.
        EXPECT_EQ(switches[0].time, entered);
        EXPECT_DOUBLE_EQ(switches[0].leave.seconds, 1.8);
        EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.8);
        EXPECT_EQ(switches[0].leave.colour, row.colour);
        EXPECT_EQ(switches[0].enter.colour, row.colour);

        // No behaviour in the scene receives this message, so the log is the only place to see it.
        // The tour and the results each send it once.
        const size_t told = log.all({.kind = "message", .action = "say", .name = "_customEvent_InterruptTimer"}).size();
        EXPECT_EQ(told, row.way == Next ? 0u : 1u);
        if (told) {
            EXPECT_EQ(log.find({.kind = "message", .action = "say", .name = "_customEvent_InterruptTimer"})->behaviour, "Time Count");
        }
        // A 0 in the row stands for the starting value 1, not for an expected counter of 0.
        EXPECT_EQ(ScriptSaving::getGameAttribute("Ad Counter").toFloat(), row.adCounter ? row.adCounter : 1);
        // Only the results way pauses channel 0. The tour fades it instead, which is checked next.
        EXPECT_EQ(log.all({.kind = "sound", .action = "pause", .channel = 0}).size(), row.way == Results ? 1u : 0u);
        EXPECT_EQ(log.all({.kind = "sound", .action = "play", .id = 1121, .channel = 2}).size(), row.way == Results ? 1u : 0u);
        const BenchRecord* fade = log.find({.kind = "sound", .action = "fade out", .channel = 0});
        if (row.way == Tour) {
            ASSERT_TRUE(fade);
            EXPECT_DOUBLE_EQ(fade->seconds, 1.5);
        } else {
            EXPECT_FALSE(fade);
        }
        // The results screen is requested while the old scene still runs, and is looked for as a
        // real actor only after the switch.
        const BenchRecord* next = log.find({.kind = "actor", .action = "next scene", .id = 1109});
        EXPECT_EQ(next != nullptr, row.way == Results);

        // 1700 ms is 100 ms short of the 1.8 second leaving fade, so the new music must already
        // loop while the old scene is still the current one.
        bench->run(1700);
        if (row.music) {
            EXPECT_TRUE(log.has({.kind = "sound", .action = "loop", .id = row.music, .channel = 0, .time = entered + 1700}));
            EXPECT_EQ(bench->engine().scene->ID, row.scene) << "the music starts before the fade ends";
        } else {
            EXPECT_TRUE(log.hasNone({.kind = "sound", .action = "loop"}));
        }
        // This brings the total to 2900 ms. Leaving takes 1800 ms and entering 800 ms, together
        // 2600, so the target scene is in place.
        bench->run(1200);
        ASSERT_TRUE(bench->engine().scene);
        EXPECT_EQ(bench->engine().scene->ID, row.target);
        if (row.way == Results) {
            auto results = bench->actorOfType(1109);
            ASSERT_TRUE(results) << "made once the results scene has loaded";
            EXPECT_EQ(results->getX(), 80);
            EXPECT_EQ(results->getY(), 104);
            EXPECT_EQ(ScriptBench::view(results).layer, 0);
        }
    }
}

// The mark and the treasure key are listed from the start, as for a world played before. Only the
// no-deaths key is new, which shows both what is added and what must not be doubled.
TEST_F(WorldTreasureScenes, TheWorldIsCompletedOnceAndOnlyByAPlayer) {
    ScriptBench bench({.game = &treasurestest::game(), .scene = 26,
                       .attributes = {{"Steamworks On", true}, {"Levels Completed List", [] {
                                           auto l = rt::Array::make();
                                           l->push(rt::Dynamic(101));
                                           return rt::Dynamic(l);
                                       }()},
                                      {"Achievements List", [] {
                                           auto l = rt::Array::make();
                                           l->push(rt::Dynamic(std::string("GrassTreasure")));
                                           return rt::Dynamic(l);
                                       }()}}});
    bench.step();
    // A walker in the region does nothing.
    placed(2)->setXY(210, 110, true);
    // The walker gets two steps in the region, so a late reaction would also be seen.
    bench.step(2);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .id = 603}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
    EXPECT_NE(ScriptActors::getRegion(0), nullptr);

    // The player completes it; a second player entering with it changes nothing more.
    auto second = std::dynamic_pointer_cast<Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(473), 20, 20, Script::FRONT));
    ASSERT_TRUE(second);
    // The second player starts outside the region and is given a step there, so that its later
    // move is a real entry.
    bench.step();
    // Removes the records of making the second player, so the counts below start at the entry.
    bench.log().clear();
    placed(1)->setXY(210, 110, true);
    // Both players are moved before the next step, so both are in the region when it is checked
    // and the second finds the world already completed.
    second->setXY(220, 110, true);
    bench.step(2);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
    EXPECT_EQ(bench.log().all({.kind = "actor", .id = 603}).size(), 1u);
    EXPECT_EQ(count(ScriptSaving::getGameAttribute("Levels Completed List"), 101), 1) << "a listed mark stays once";
    // The listed key keeps its place and the new one goes behind it. The store's order differs
    // because it follows the asking, not the list.
    EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), (Keys{"GrassTreasure", "NoDeathsGrass"}));
    EXPECT_EQ(store->achievements, (Keys{"nodeaths_grass", "grass_treasure"})) << "a listed key is asked for again";
    // The latch is read by the behaviour's name in the content and the attribute's shown name, the
    // way another script would reach it.
    EXPECT_TRUE(Script::getValueForScene("Scene 26", "Level Completed").toBool());
}

// Calls the routine directly, without the region, so that only the latch can stop the second call.
TEST_F(WorldTreasureScenes, TheSandRoutineKeepsItsLatchInTheCallersScript) {
    ScriptBench bench({.game = &treasurestest::game(), .scene = 108});
    bench.step();
    SandStandIn sand;
    sand.listen();
    // A cast to a reference throws if the script is missing or of another kind. That ends the test
    // even though an assertion in listen() would not.
    auto& self = dynamic_cast<Script&>(*sand.script);
    WorldTreasure::collect(self, 108, placed(2));
    WorldTreasure::collect(self, 108, nullptr);
    EXPECT_TRUE(bench.log().hasNone({.kind = "save"})) << "neither a walker nor nothing completes it";
    WorldTreasure::collect(self, 108, placed(1));
    // The same player again: region 0 plays no part here, so the single save below is due to the
    // latch.
    WorldTreasure::collect(self, 108, placed(1));
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_TRUE(self.getFieldByName("_LevelCompleted").toBool());
    EXPECT_EQ(count(ScriptSaving::getGameAttribute("Levels Completed List"), 105), 1);
}

TEST_F(WorldTreasureScenes, AFailedSaveStillLeadsOnAndIsTraced) {
    ScriptBench bench({.game = &treasurestest::game(), .scene = 43, .attributes = {{"Time Trial Mode", 2}}});
    bench.step();
    // Turned on after the start-up step, so that the save made at the entry is the one to fail.
    bench.failSaves(true);
    placed(1)->setXY(210, 110, true);
    bench.step();
    const auto* save = bench.log().find({.kind = "save", .name = "mySave"});
    ASSERT_TRUE(save);
    // The attempt is logged even though it fails, with `ok` false.
    EXPECT_FALSE(save->ok);
    EXPECT_TRUE(traced(bench, "Error: Failed to flush save file: ")) << bench.log().text(true);
    // In scene 43 mode 2 leads to the results scene 82, the same target as after a good save.
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 82}));
    bench.run(1700);
    // The music that was due 1700 ms after the entry is not dropped either.
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "loop", .id = 597, .channel = 0}));
}

// Each damaged value is chosen so that reading it as a number would change the outcome. Deaths of
// "40" would cost the no-deaths achievement, and a mode of "5" would lead to 29 instead of 27.
TEST_F(WorldTreasureScenes, DamagedValuesCountAsAbsentAndADamagedListIsReplaced) {
    ScriptBench bench({.game = &treasurestest::game(), .scene = 26,
                       .attributes = {{"Levels Completed List", rt::Dynamic(std::string("101"))},
                                      {"Achievements List", rt::Dynamic(3)},
                                      {"Time Trial Mode", rt::Dynamic(std::string("5"))},
                                      {"Death Counter", rt::Dynamic(std::string("40"))}}});
    bench.step();
    placed(1)->setXY(210, 110, true);
    bench.step();
    // The text "101" is not taken as a mark. A new list replaces it and holds the mark once.
    EXPECT_EQ(count(ScriptSaving::getGameAttribute("Levels Completed List"), 101), 1);
    EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute("Achievements List")), (Keys{"NoDeathsGrass", "GrassTreasure"}));
    // Each replaced list leaves a trace with its attribute's name.
    EXPECT_TRUE(traced(bench, "Levels Completed List"));
    EXPECT_TRUE(traced(bench, "Achievements List"));
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 27})) << "a mode that is no number is no World Tour";
}

TEST_F(WorldTreasureScenes, AMissingResultsScreenIsTracedAndTheWorldStillEnds) {
    // Mode 1 is a results mode in scene 26, so the routine does ask for type 1109, which this
    // content lacks.
    ScriptBench bench({.game = &treasurestest::gameWithoutResults(), .scene = 26, .attributes = {{"Time Trial Mode", 1}}});
    bench.step();
    placed(1)->setXY(210, 110, true);
    bench.step();
    EXPECT_TRUE(traced(bench, "1109")) << bench.log().text(true);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    // 81 is still the results scene: the missing actor does not turn the player to another way.
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 81}));
}

// Each block reads the state straight after the bench is made, without a step, so the start-up
// must have done its work by then.
TEST_F(WorldTreasureScenes, TheStartUpsSetTheLastStretchMoving) {
    {
        SCOPED_TRACE("26");
        ScriptBench bench({.game = &treasurestest::game(), .scene = 26, .attributes = {{"Death Counter", 2}}});
        const auto traces = bench.log().all({.kind = "trace"});
        std::vector<std::string> texts;
        for (const auto& t : traces) texts.push_back(t.name);
        auto at = std::find(texts.begin(), texts.end(), "death counter");
        ASSERT_NE(at, texts.end()) << bench.log().text(true);
        ASSERT_NE(at + 1, texts.end());
        // The value 2 comes from the setup and differs from the content's 0, so the trace must
        // show the current counter.
        EXPECT_EQ(*(at + 1), "2");
        for (int aid : {20, 21}) {
            EXPECT_EQ(ScriptBench::view(placed(aid)).animation, "2");
            EXPECT_FLOAT_EQ(placed(aid)->getXVelocity(), 4.2);
        }
        // At 15980 ms the hazards still have their first speed and two steps later the higher one,
        // which pins the change to a narrow stretch of time.
        bench.run(15980);
        EXPECT_FLOAT_EQ(placed(20)->getXVelocity(), 4.2);
        bench.step(2);
        for (int aid : {20, 21}) EXPECT_FLOAT_EQ(placed(aid)->getXVelocity(), 4.3);
    }
    {
        SCOPED_TRACE("43");
        ScriptBench bench({.game = &treasurestest::game(), .scene = 43});
        for (int aid : {20, 21}) {
            EXPECT_FLOAT_EQ(placed(aid)->getXVelocity(), 4.35);
            // Each is sent to the bottom in turn, and the last one sent lies lowest: 759 has index
            // 0 and pushes 755 up to 1.
            EXPECT_EQ(ScriptBench::view(placed(aid)).indexInLayer, 0 + (aid == 20 ? 1 : 0)) << "759 went to the bottom after 755";
        }
    }
    {
        SCOPED_TRACE("58");
        ScriptBench bench({.game = &treasurestest::game(), .scene = 58});
        auto chaser = placed(20);
        EXPECT_EQ(ScriptBench::view(chaser).animation, "2");
        EXPECT_FLOAT_EQ(chaser->getXVelocity(), 3.9);
        EXPECT_EQ(ScriptBench::view(placed(22)).indexInLayer, 0) << "837 at the bottom, after 839";
        EXPECT_EQ(ScriptBench::view(placed(21)).indexInLayer, 1);
        bench.run(100);
        // The index is taken at 100 ms and again a step later. If they are equal, the move to the
        // top was done by 100 ms and not just after.
        auto view = ScriptBench::view(chaser);
        bench.step();
        EXPECT_EQ(ScriptBench::view(chaser).indexInLayer, view.indexInLayer);
        // The places compare only because all these actors are on layer 0.
        int highest = 0;
        for (int aid : {1, 2, 3, 21, 22}) highest = std::max(highest, ScriptBench::view(placed(aid)).indexInLayer);
        EXPECT_GT(ScriptBench::view(chaser).indexInLayer, highest) << "on top 100 ms after the start";
    }
}

}  // namespace

}  // namespace world_treasure_test
