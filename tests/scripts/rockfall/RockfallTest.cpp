// The rockfall scenes: which rock comes where and when over three cycles,
// a pause, a second cycle shouted from outside, the catch regions, and a
// rock type the content lacks.

#include "RockfallContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace rockfall_scenes_test {

namespace {

using com::tessary::behavior::BehaviorManager;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::engine::SceneRegion;
using com::tessary::models::Actor;
using rockfall_test::game;
using testsupport::BenchRecord;
using testsupport::ScriptBench;

// One rock as the log recorded it when it was made. Equality is exact, the double x included,
// because each x in the expected lists is a whole column position. The y is left out, so a test
// that cares about it has to read the log records itself.
struct Made {
    int time;
    int type;
    double x;
    int layer;
    bool operator==(const Made&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison of two rock lists
// prints readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Made& m) {
    return out << "{" << m.time << " ms, " << m.type << " at " << m.x << ", layer " << m.layer << "}";
}

// Rocks made so far (new or from the pool), in order.
std::vector<Made> rocks(ScriptBench& bench, std::vector<int> types = {1198, 1234}) {
    std::vector<Made> out;
    for (const BenchRecord& r : bench.log().records()) {
        // A pooled rock logs "reused" rather than "created", and both count as one rock made.
        // Other actions, such as "recycled", are skipped, so a rock is not counted again when it
        // goes.
        if (r.kind != "actor" || (r.action != "created" && r.action != "reused")) continue;
        for (int t : types)
            if (r.id == t) out.push_back({r.time, r.id, r.x, r.layer});
    }
    return out;
}

// Gives null both when the engine's behaviors are not a BehaviorManager and when no behaviour has
// that name, so callers assert the result before using it.
std::shared_ptr<Script> sceneScript(ScriptBench& bench, const std::string& name) {
    auto manager = std::dynamic_pointer_cast<BehaviorManager>(bench.engine().behaviors);
    if (!manager) return nullptr;
    auto* behaviour = manager->find(name);
    return behaviour ? behaviour->script : nullptr;
}

// The result is null if what comes back is not an Actor; still() passes that null on to its
// caller.
std::shared_ptr<Actor> make(int type, double x, double y) {
    return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::FRONT));
}

// A rock left where it is made (its own script would start it falling),
// so the catch shows the rounding of the place it was caught at.
std::shared_ptr<Actor> still(int type, double x, double y) {
    auto rock = make(type, x, y);
    if (!rock) return nullptr;
    rock->makeAlwaysSimulate();
    // Done before the caller takes a step, so the rock's own script gets no step in which to move
    // it away from x, y.
    rock->behaviors->disableBehavior("ActorEvents_" + std::to_string(type));
    // A new actor starts on whole pixels.
    rock->setXY(x, y, true);
    return rock;
}

// Layer IDs as the log records them, for comparing with a record's layer.
constexpr int FRONT_ID = 0;
constexpr int MIDDLE_ID = 1;
constexpr int BACK_ID = 2;

// The clock moves 10 ms a step. In scene 91 the second rock comes a full 1000 ms after the first,
// and each later gap is 990: 1000, 1990, 2980. Scene 101 does the same with 2100 and then 2090,
// giving 2100, 4190, 6280.
TEST(Rockfall, EachSceneDropsItsColumnsInTurnAndEveryTimerAfterTheFirstEndsAStepEarly) {
    struct Case {
        int scene;
        int until;
        std::vector<Made> want;
    };
    // The lists are compared whole, so each run has to stop between two drops. Scene 91's ninth
    // rock comes at 1000 + 7 * 990 = 7930 and a tenth would be due at 8920, so 8000 fits. Scene
    // 103 drops pairs that close in on the middle: 112 and 512, 176 and 448, 240 and 384.
    const Case cases[] = {
        {91,
         8000,
         {{0, 1198, 96, FRONT_ID},
          {1000, 1198, 160, FRONT_ID},
          {1990, 1198, 224, FRONT_ID},
          {2980, 1198, 96, FRONT_ID},
          {3970, 1198, 160, FRONT_ID},
          {4960, 1198, 224, FRONT_ID},
          {5950, 1198, 96, FRONT_ID},
          {6940, 1198, 160, FRONT_ID},
          {7930, 1198, 224, FRONT_ID}}},
        {101,
         10500,
         {{0, 1234, 64, FRONT_ID},
          {2100, 1234, 288, FRONT_ID},
          {4190, 1234, 64, FRONT_ID},
          {6280, 1234, 288, FRONT_ID},
          {8370, 1234, 64, FRONT_ID},
          {10460, 1234, 288, FRONT_ID}}},
        {103,
         8000,
         {{0, 1234, 112, BACK_ID},   {0, 1234, 512, BACK_ID},    {1000, 1234, 176, BACK_ID}, {1000, 1234, 448, BACK_ID},
          {1990, 1234, 240, BACK_ID}, {1990, 1234, 384, BACK_ID}, {2980, 1234, 112, BACK_ID}, {2980, 1234, 512, BACK_ID},
          {3970, 1234, 176, BACK_ID}, {3970, 1234, 448, BACK_ID}, {4960, 1234, 240, BACK_ID}, {4960, 1234, 384, BACK_ID},
          {5950, 1234, 112, BACK_ID}, {5950, 1234, 512, BACK_ID}, {6940, 1234, 176, BACK_ID}, {6940, 1234, 448, BACK_ID},
          {7930, 1234, 240, BACK_ID}, {7930, 1234, 384, BACK_ID}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ScriptBench bench({.game = &game(), .scene = c.scene, .physicsMode = 1});
        // Nothing has been stepped yet, so these rocks can only come from setting the scene up.
        EXPECT_EQ(rocks(bench).size(), c.scene == 103 ? 2u : 1u) << "the first column is there when init returns";
        bench.run(c.until);
        EXPECT_EQ(rocks(bench), c.want);
        // Made holds no y, so the height is checked here, on newly created rocks only; reused ones
        // are not looked at.
        for (const BenchRecord& r : bench.log().all({.kind = "actor", .action = "created"}))
            if (r.id == 1198 || r.id == 1234) {
                EXPECT_DOUBLE_EQ(r.y, -31);
            }
    }
}

TEST(Rockfall, APauseShiftsEveryLaterRockByItsLength) {
    ScriptBench bench({.game = &game(), .scene = 91, .physicsMode = 1});
    bench.run(1500);
    bench.pause();
    bench.run(3000);
    bench.unpause();
    bench.run(4000);
    std::vector<int> times;
    for (const Made& m : rocks(bench)) times.push_back(m.time);
    // The log's clock runs on through the pause while the cycle's timer stands still. The third
    // rock, due at 1990, comes at 1990 + 3000 = 4990, and the 990 ms rhythm goes on from there.
    // The run ends at 8500, before the next one at 8950.
    EXPECT_EQ(times, (std::vector<int>{0, 1000, 4990, 5980, 6970, 7960}));
}

TEST(Rockfall, ARocksfallFromAnotherScriptStartsASecondCycleBesideTheFirst) {
    ScriptBench bench({.game = &game(), .scene = 91, .physicsMode = 1});
    bench.run(500);
    // Drops the first cycle's rock at 0 ms from the count, so the one found after the shout
    // belongs to the second cycle.
    bench.log().clear();
    Script::shoutToScene("_customEvent_Rocksfall", rt::Array::make());
    auto now = rocks(bench);
    ASSERT_EQ(now.size(), 1u) << "a rock in that step";
    EXPECT_EQ(now[0].x, 96);
    bench.run(3000);
    std::vector<double> xs;
    for (const Made& m : rocks(bench)) xs.push_back(m.x);
    // Both cycles: the first's 160 at 1000, then the second's at 1500 ...
    EXPECT_EQ(xs, (std::vector<double>{96, 160, 160, 224, 224, 96, 96}));
}

TEST(Rockfall, CatchRegionsSinkTheirOwnRockKindAndLetEverythingElsePass) {
    struct Case {
        int scene;
        int type;  // 473: the player
        double x, y;
        bool caught;
    };
    const Case cases[] = {
        {103, 1234, 150.4, 185.6, true},  {103, 1234, 400.2, 190.4, true}, {103, 1198, 150.4, 185.6, false},
        {103, 1247, 150.4, 185.6, false}, {103, 473, 150.4, 185.6, false}, {108, 1234, 960.4, 150.6, true},
        {108, 1198, 960.4, 150.6, false}, {108, 1198, 1600, 150, true},    {108, 1234, 1600, 150, false},
        {108, 1234, 1210, 155, true},     {108, 1198, 1210, 155, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + ", type " + std::to_string(c.type) + " at " + std::to_string(c.x));
        ScriptBench bench({.game = &game(), .scene = c.scene});
        bench.step();
        std::shared_ptr<Actor> entering;
        // The player is already placed in the scene, so it is moved there instead of being made.
        if (c.type == 473) {
            entering = bench.actorOfType(473);
            entering->setXY(c.x, c.y, true);
        } else {
            entering = still(c.type, c.x, c.y);
        }
        ASSERT_TRUE(entering);
        entering->makeAlwaysSimulate();
        // Must come after the actor is made: in the case that puts in a 1247 itself, its own
        // creation record would otherwise pass for a sunk rock.
        bench.log().clear();
        // Contacts with a region are heard in the step after the move, so one step could be too
        // few.
        bench.step(2);
        std::optional<BenchRecord> sunk;
        for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = 1247}))
            if (r.action != "recycled") sunk = r;
        if (c.caught) {
            ASSERT_TRUE(sunk) << bench.log().text();
            EXPECT_DOUBLE_EQ(sunk->x, std::round(c.x));
            EXPECT_DOUBLE_EQ(sunk->y, std::round(c.y));
            EXPECT_EQ(sunk->layer, BACK_ID);
            EXPECT_TRUE(entering->recycled);
        } else {
            EXPECT_FALSE(sunk) << bench.log().text();
            EXPECT_FALSE(entering->recycled);
        }
        // The region stays and catches the next one too.
        if (c.caught) {
            bench.log().clear();
            auto next = still(c.type, c.x, c.y);
            bench.step(2);
            EXPECT_TRUE(next->recycled);
        }
    }
}

TEST(Rockfall, TheCatchFieldsHoldOnlyRegionsAndInitFillsThemWithItsOwn) {
    for (const auto& [scene, name, fields] : {std::tuple{103, "SceneEvents_103", std::vector<std::string>{"_Resgion0", "_Resgion1"}},
                                              std::tuple{108, "SceneEvents_108", std::vector<std::string>{"_Resgion0", "_Region1"}}}) {
        SCOPED_TRACE(name);
        ScriptBench bench({.game = &game(), .scene = scene, .physicsMode = 1});
        auto script = sceneScript(bench, name);
        ASSERT_TRUE(script);
        // The first row is for scene 103, the second for 108; within a row the order is that of
        // the fields.
        const double xs[2][2] = {{110, 368}, {944, 1520}};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            auto region = script->getFieldByName(fields[i]).as<SceneRegion>();
            ASSERT_TRUE(region) << fields[i];
            EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<com::tessary::engine::SceneActor>(region)->realX, xs[scene == 108][i]);
        }
        // By display name too, and the irregular spelling is the only one.
        EXPECT_TRUE(script->getFieldByName(fields[1]).as<SceneRegion>());
        // A value of the wrong kind empties the field: it reads as null afterwards and does not
        // keep the region it held.
        script->setFieldByName(fields[0], rt::Dynamic(5));
        EXPECT_TRUE(script->getFieldByName(fields[0]).isNull());
        // Any region will do here, since only its kind is checked. It also shows that an emptied
        // field can be filled again.
        script->setFieldByName(fields[0], rt::Dynamic(ScriptActors::getRegion(0)));
        EXPECT_TRUE(script->getFieldByName(fields[0]).as<SceneRegion>());
    }
}

TEST(Rockfall, AWriteOfTheCatchRegionBeforeInitDoesNotLast) {
    // The 13 is the length of the text searched for, so the two must change together. If the text
    // is not found, replace throws std::out_of_range and the test fails at once.
    testsupport::ContentFolder folder(
        rockfall_test::gameJson().replace(rockfall_test::gameJson().find(R"({"id": 10103})"), 13, R"({"id": 10103, "values": {"Resgion 0": 7}})"),
        true);
    ScriptBench bench({.game = &folder, .scene = 103});
    auto script = sceneScript(bench, "SceneEvents_103");
    ASSERT_TRUE(script);
    auto region = script->getFieldByName("_Resgion0").as<SceneRegion>();
    ASSERT_TRUE(region);
    // Reading the field is not enough: the catch itself has to work as well, despite the 7 in the
    // content.
    auto rock = still(1234, 150, 186);
    bench.step(2);
    EXPECT_TRUE(rock->recycled);
}

TEST(Rockfall, ARockTypeTheContentLacksIsTracedAndTheCycleGoesOn) {
    std::string json = rockfall_test::gameJson();
    // The name is part of the search text, so the type's own entry is matched and not some other
    // use of 1198.
    const std::string rock = R"({"id": 1198, "name": "Rolling Rock")";
    json.replace(json.find(rock), rock.size(), R"({"id": 5198, "name": "Rolling Rock")");
    testsupport::ContentFolder folder(json, true);
    ScriptBench bench({.game = &folder, .scene = 91, .physicsMode = 1});
    // The log is not cleared in this test, so the count only grows by new traces. At scene 91's
    // usual pace each 3000 ms run spans three columns, and a cycle that stopped at the missing
    // type would leave the last two counts equal.
    const auto traces = [&bench] { return bench.log().all({.kind = "trace"}).size(); };
    const auto first = traces();
    EXPECT_GT(first, 0u) << "the first column, while init ran";
    bench.run(3000);
    const auto cycle = traces();
    EXPECT_GT(cycle, first);
    bench.run(3000);
    EXPECT_GT(traces(), cycle) << "the cycle goes on";
}

}  // namespace

}  // namespace rockfall_scenes_test
