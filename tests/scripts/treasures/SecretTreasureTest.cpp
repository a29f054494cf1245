// The secret treasures and the bursting world treasures on the bench: the
// sparkles' box, the collection by mode (grant, timer message, controls,
// the "Win" pose, banner and jingle, then five seconds on the mark, the
// save and the return; or at once the World Tour), the one-shot latch,
// and the world treasure's burst.

#include "TreasureContent.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "framework/store/Steam.h"
#include "runtime/Record.h"
#include "support/bench/ScriptBench.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace secret_treasure_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSaving;
using com::tessary::models::Actor;
using testsupport::BenchRecord;
using testsupport::BenchSetup;
using testsupport::ScriptBench;

// Gives null when the id leads to nothing that is an Actor, so a wrong aid shows up at the first
// use of the result.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Entries are compared as text, so the number 201 would also match a stored "201". An attribute
// that is no array counts as not listing the entry.
bool listed(const std::string& attribute, const rt::Dynamic& entry) {
    auto list = ScriptSaving::getGameAttribute(attribute).asArray();
    if (!list) return false;
    for (int i = 0; i < list->length(); ++i)
        if (list->get(i).toString() == entry.toString()) return true;
    return false;
}

// An actor may be new or taken back from the recycled ones, and the log tells the two apart. Both
// count as made, or the result would depend on what had been recycled earlier.
std::vector<BenchRecord> made(ScriptBench& bench, int type) {
    std::vector<BenchRecord> out;
    for (const auto& r : bench.log().all({.kind = "actor", .id = type}))
        if (r.action == "created" || r.action == "reused") out.push_back(r);
    return out;
}

// Works like the fixture of the achievement tests: a recording store is set before init() and
// removed again after each test.
class SecretTreasures : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Steam::setService(store);
        fw::Steam::init(480);
    }
    void TearDown() override { fw::Steam::setService(nullptr); }
    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
};

TEST_F(SecretTreasures, TheFindIsRecordedAndLeadsOnByTheMode) {
    // An absent mode means that "Time Trial Mode" is not set. In a tour row (mode 5) the banner,
    // jingle and mark are what must not appear, and only those rows use tourMusic.
    struct Row {
        int aid;
        std::optional<int> mode;
        const char* key;
        const char* storeID;
        int bannerY;
        int jingle;
        int mark;
        int target;
        int tourMusic;
    };
    // The last two rows find the same treasure and differ only in the mode: mode 0 leads to scene
    // 20 after the wait, and mode 5 to scene 76 at once.
    const Row rows[] = {
        {10, std::nullopt, "GrassSecret", "grass_secret", 90, 649, 201, 23, 768},
        {11, 2, "WaterSecret", "water_secret", 538, 769, 202, 30, 874},
        {12, 5, "FireSecret", "fire_secret", 138, 875, 203, 72, 990},
        {13, 0, "GoldenSecret", "golden_secret", 96, 991, 204, 20, 1038},
        {13, 5, "GoldenSecret", "golden_secret", 96, 991, 204, 76, 1038},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("treasure " + std::to_string(row.aid) + ", mode " + (row.mode ? std::to_string(*row.mode) : "absent"));
        // The store outlives the row, so the calls of the row before must go.
        store->achievements.clear();
        BenchSetup setup{.game = &treasurestest::game(), .scene = 911, .attributes = {{"Steamworks On", true}}};
        if (row.mode) setup.attributes.emplace_back("Time Trial Mode", *row.mode);
        ScriptBench bench(setup);
        bench.step();
        auto player = placed(1);
        // The fractions are there to show the rounding: the pose is expected at whole pixels, 30.6
        // becoming 31 and 100.4 becoming 100.
        player->setXY(30.6, 100.4, true);
        bench.step();
        // Clearing the log after the set-up means the counts below cover only what the find
        // causes. The times below are measured from "found".
        bench.log().clear();
        const int found = bench.time();
        auto treasure = placed(row.aid);
        // Two hits from different sides in the same moment. The single store call, pose and switch
        // expected below show that the second one does nothing.
        bench.collide(treasure, player, {.top = true});
        bench.collide(treasure, player, {.left = true});
        const bool tour = row.mode == 5;
        auto& log = bench.log();

        EXPECT_TRUE(listed("Achievements List", rt::Dynamic(std::string(row.key))));
        EXPECT_EQ(store->achievements, std::vector<std::string>{row.storeID});
        // An absent mode counts as 0. The message is expected once for modes 2 and 5, and not at
        // all for mode 0 or an absent mode.
        EXPECT_EQ(log.all({.kind = "message", .action = "say", .name = "_customEvent_InterruptTimer"}).size(),
                  row.mode.value_or(0) > 0 ? 1u : 0u);
        std::vector<int> recycled;
        for (const auto& r : log.all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
        // The order matters as well as the ids: the two controls go first and the player, type
        // 473, last.
        EXPECT_EQ(recycled, (std::vector<int>{612, 1087, 473}));
        const auto poses = made(bench, 603);
        ASSERT_EQ(poses.size(), 1u);
        EXPECT_EQ(poses[0].x, 31);
        EXPECT_EQ(poses[0].y, 100);
        EXPECT_EQ(ScriptBench::view(bench.actorOfType(603)).animation, "Win");

        const auto banners = made(bench, 1012);
        // The tour skips the banner, the jingle and the wait, so its switch carries the time of
        // the hit itself.
        if (tour) {
            EXPECT_TRUE(banners.empty());
            EXPECT_TRUE(log.hasNone({.kind = "sound", .action = "play", .channel = 0}));
            const auto* sw = log.find({.kind = "switch"});
            ASSERT_TRUE(sw);
            EXPECT_EQ(sw->id, row.target);
            EXPECT_EQ(sw->time, found);
            EXPECT_DOUBLE_EQ(sw->leave.seconds, 1.0);
            EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.5);
            EXPECT_EQ(sw->leave.colour, 0u);
            EXPECT_EQ(sw->enter.colour, 0u);
            // The tour music starts 900 ms after the hit, within the one second that leaving the
            // scene takes.
            bench.run(900);
            EXPECT_TRUE(log.has({.kind = "sound", .action = "loop", .id = row.tourMusic, .channel = 0, .time = found + 900}));
            // Another 5000 ms goes past the moment when the other modes save, which shows that no
            // save or mark is still waiting.
            bench.run(5000);
            EXPECT_TRUE(log.hasNone({.kind = "save"}));
            EXPECT_FALSE(listed("Levels Completed List", rt::Dynamic(row.mark)));
            continue;
        }
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0].x, 0);
        EXPECT_EQ(banners[0].y, row.bannerY);
        EXPECT_EQ(banners[0].layer, 0);
        EXPECT_TRUE(log.has({.kind = "sound", .action = "play", .id = row.jingle, .channel = 0, .time = found}));
        // Stops one step of 10 ms short of the five seconds, to prove that nothing is saved or
        // marked early. The next step reaches 5000 exactly.
        bench.run(4990);
        EXPECT_TRUE(log.hasNone({.kind = "save"}));
        EXPECT_FALSE(listed("Levels Completed List", rt::Dynamic(row.mark)));
        bench.step();
        const auto saves = log.all({.kind = "save", .name = "mySave"});
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].time, found + 5000);
        auto stored = saves[0].value.as<rt::Record>();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(listed("Levels Completed List", rt::Dynamic(row.mark)));
        const auto* sw = log.find({.kind = "switch"});
        ASSERT_TRUE(sw);
        EXPECT_EQ(sw->id, row.target);
        EXPECT_EQ(sw->time, found + 5000);
        EXPECT_DOUBLE_EQ(sw->leave.seconds, 0.5);
        EXPECT_DOUBLE_EQ(sw->enter.seconds, 0.4);
        EXPECT_EQ(sw->leave.colour, 0u);
        // The clock stands at found + 5000, so 390 ms more brings it to the expected 5390. The
        // switch count is taken again to show that no second switch followed.
        bench.run(390);
        EXPECT_TRUE(log.has({.kind = "sound", .action = "loop", .id = 597, .channel = 0, .time = found + 5390})) << "started in the timer's action";
        EXPECT_EQ(log.all({.kind = "switch"}).size(), 1u);
    }
}

// 201 is the mark of treasure 10 and "GrassSecret" its key, so both lists already hold what the
// find would add. The save and the switch must not depend on an entry being new.
TEST_F(SecretTreasures, AnEntryOrMarkAlreadyListedStaysOnceAndTheSaveStillHappens) {
    auto marks = rt::Array::make();
    marks->push(rt::Dynamic(201));
    auto keys = rt::Array::make();
    keys->push(rt::Dynamic(std::string("GrassSecret")));
    ScriptBench bench({.game = &treasurestest::game(), .scene = 911,
                       .attributes = {{"Levels Completed List", rt::Dynamic(marks)}, {"Achievements List", rt::Dynamic(keys)}}});
    bench.step();
    bench.collide(placed(10), placed(1), {.top = true});
    // One step more than the five seconds. With no mode set, the target is scene 23, as in the
    // first row of the test above.
    bench.run(5010);
    EXPECT_EQ(marks->length(), 1);
    EXPECT_EQ(keys->length(), 1);
    EXPECT_EQ(bench.log().all({.kind = "save"}).size(), 1u);
    EXPECT_TRUE(bench.log().has({.kind = "switch", .id = 23}));
}

TEST_F(SecretTreasures, SparklesFallInsideTheBoxEveryPeriodWhileTheTreasureLives) {
    // x0 is the treasure's own x, and rightInset narrows the box on its right side. Treasure 10
    // gives columns 96 to 117, which is 22, and treasure 14 gives 496 to 516, which is 21.
    struct Case {
        int aid;
        double x0;
        int rightInset;
    };
    for (const Case& c : {Case{10, 100, 3}, Case{14, 500, 4}}) {
        SCOPED_TRACE(c.aid);
        ScriptBench bench({.game = &treasurestest::game(), .scene = 911});
        // 18 seconds at one sparkle every 600 ms makes 30; one fewer is accepted below.
        bench.run(30 * 600);
        std::vector<BenchRecord> near;
        // Both treasures stand in the same scene and both sparkle, so the records are sorted by
        // distance. The farthest column of a box is 17 from x0, well under 30.
        for (const auto& r : made(bench, 497))
            if (std::abs(r.x - c.x0) < 30) near.push_back(r);
        ASSERT_GE(near.size(), 29u) << bench.log().text();
        EXPECT_EQ(near[0].time, 600);
        EXPECT_EQ(near[1].time, 1200);
        double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
        for (const auto& r : near) {
            xMin = std::min(xMin, r.x), xMax = std::max(xMax, r.x);
            yMin = std::min(yMin, r.y), yMax = std::max(yMax, r.y);
            EXPECT_EQ(r.layer, 0);
        }
        // 30 draws over 22 or 21 columns and 25 rows reach both ends only by chance; the bounds are what matter.
        EXPECT_GE(xMin, c.x0 - 4);
        EXPECT_LE(xMax, c.x0 + 20 - c.rightInset);
        EXPECT_GE(yMin, 46);
        EXPECT_LE(yMax, 70);
    }
    // None once the treasure has gone.
    ScriptBench bench({.game = &treasurestest::game(), .scene = 911});
    // The treasure goes after a single step, before its first sparkle is due at 600 ms. The 1300
    // ms that follow would have held two, at 600 and 1200. The other treasure goes on sparkling,
    // so only the area around x = 100 has to stay empty.
    bench.step();
    ScriptActors::recycleActor(placed(10));
    bench.log().clear();
    bench.run(1300);
    for (const auto& r : made(bench, 497)) EXPECT_GT(std::abs(r.x - 100), 30) << r.text();
}

TEST_F(SecretTreasures, TheWorldTreasureBurstsOnceFromItsCentreAndGoes) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "Direction 90, Offset 10" : "as placed");
        ScriptBench bench({.game = &treasurestest::game(), .scene = 911});
        bench.step();
        auto treasure = placed(14);
        // The values are set before the hit because the burst reads them then. Direction 90 with
        // offset 10 moves the pieces 10 down, since y grows downwards, while the flash stays at
        // the centre.
        if (moved) {
            treasure->setValue("Treasure 632", "_Direction", rt::Dynamic(90));
            treasure->setValue("Treasure 632", "_Offset", rt::Dynamic(10));
        }
        bench.log().clear();
        const int hit = bench.time();
        // Again two hits at once: the sound, the flash and the eight pieces must each come from
        // one burst only.
        bench.collide(treasure, placed(1), {.top = true});
        bench.collide(treasure, placed(1), {.bottom = true});
        const double cx = treasure->getXCenter(), cy = treasure->getYCenter();
        EXPECT_EQ(ScriptBench::view(treasure).animation, "2");
        EXPECT_EQ(bench.log().all({.kind = "sound", .action = "play", .id = 496, .channel = 2}).size(), 1u);
        auto flashes = bench.actorsOfType(958);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_NEAR(flashes[0]->getXCenter(), cx, 1e-6);
        EXPECT_NEAR(flashes[0]->getYCenter(), cy, 1e-6);
        EXPECT_EQ(ScriptBench::view(flashes[0]).layer, 2);
        struct V {
            double x, y;
        };
        // The pieces are matched to these speeds by index, so the order in which they are made is
        // part of the check. The first four fly straight at 6, and the other four go diagonally at
        // about 5.8, the root of 3² + 5².
        const V speeds[] = {{-6, 0}, {6, 0}, {0, -6}, {0, 6}, {-3, -5}, {3, -5}, {3, 5}, {-3, 5}};
        std::vector<std::shared_ptr<Actor>> pieces;
        // The sparkles are of type 497 too but lie on layer 0, so the layer picks out the pieces
        // of the burst.
        for (const auto& p : bench.actorsOfType(497))
            if (ScriptBench::view(p).layer == 2) pieces.push_back(p);
        ASSERT_EQ(pieces.size(), 8u);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(pieces[i]->getXCenter(), cx, 1e-6);
            EXPECT_NEAR(pieces[i]->getYCenter(), cy + (moved ? 10 : 0), 1e-6);
            EXPECT_FLOAT_EQ(pieces[i]->getXVelocity(), speeds[i].x);
            EXPECT_FLOAT_EQ(pieces[i]->getYVelocity(), speeds[i].y);
        }
        // The treasure must still be there at 390 ms and gone one step later, at 400.
        bench.run(390);
        EXPECT_FALSE(treasure->recycled);
        bench.step();
        EXPECT_TRUE(treasure->recycled);
        EXPECT_TRUE(bench.log().has({.kind = "actor", .action = "recycled", .id = 632, .time = hit + 400}));
    }
}

// The message is sent with no arguments. The star must still be alive a step later with "_CanHit"
// true, so the message has neither used up the latch nor removed the actor.
TEST_F(SecretTreasures, TheTreasureStarsKeepTheirLatchAndIgnoreStars) {
    ScriptBench bench({.game = &treasurestest::game(), .scene = 911});
    bench.step();
    auto star = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(652), 10, 10, 0));
    ASSERT_TRUE(star);
    star->shout("_customEvent_Stars", nullptr);
    bench.step();
    EXPECT_TRUE(star->getValue("Treasure 652", "_CanHit").toBool());
    EXPECT_TRUE(star->isAlive());
}

}  // namespace

}  // namespace secret_treasure_test
