// The two hidden hot spots: five releases over one count, the sixth acts:
// the left one adds the unlock entries (or, once unlocked, only the secret
// treasures), the right one empties the progress; both save and reload.

#include "MenuContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hidden_counter_test {

namespace {

using menutest::click;
using menutest::game;
using menutest::labOf;
using testsupport::ScriptBench;

// These ids serve as actor types, select the lab scene, and end the behaviour names, as in "Events
// 641".
constexpr int UNLOCK = 641;
constexpr int LOCK = 639;

// The 54 entries in the order the unlock adds them: 101, 102 and 103 come right after 10, 20 and
// 30. The comparison is by position, so the order matters as much as the content.
std::vector<int> unlockEntries() {
    std::vector<int> out = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 102, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 103};
    for (int level = 31; level <= 50; ++level) out.push_back(level);
    return out;
}

// Reads the progress as plain numbers. An attribute that is not an array gives an empty result,
// the same as an empty list.
std::vector<int> numbers(ScriptBench& bench) {
    std::vector<int> out;
    if (auto list = bench.engine().getGameAttribute("Levels Completed List").asArray())
        for (const auto& v : list->items()) out.push_back(v.toInt());
    return out;
}

rt::ArrayPtr listOf(const std::vector<int>& entries) {
    auto list = rt::Array::make();
    for (int e : entries) list->push(rt::Dynamic(e));
    return list;
}

// Makes a new runtime array for each bench. The hot spots change the list in place, so a shared
// one would carry entries from one case into the next.
testsupport::BenchSetup lab(int type, const std::vector<int>& list) {
    return {.game = &game(), .scene = labOf(type), .attributes = {{"Levels Completed List", rt::Dynamic(listOf(list))}}};
}

void clicks(ScriptBench& bench, int type, int count) {
    for (int i = 0; i < count; ++i) click(bench, type);
}

TEST(HiddenCounters, TheSixthReleaseActs) {
    struct Case {
        const char* name;
        int counter;
        int releases;
        std::vector<int> before;
        std::vector<int> after;
        int sound;  // -1: none
        int saves;
    };
    std::vector<int> unlocked = unlockEntries();
    // The entry 3 that was there, followed by the full set, makes 55 entries with 3 in it twice.
    std::vector<int> twiceUnlocked = {3};
    twiceUnlocked.insert(twiceUnlocked.end(), unlocked.begin(), unlocked.end());
    // Whether the progress counts as unlocked depends on its content: {3} still gets the full set,
    // {40} only the four treasures. That second path neither saves nor reloads, so the count is
    // not reset and the seventh release adds the treasures again.
    const Case cases[] = {
        {"five on the unlock", UNLOCK, 5, {}, {}, -1, 0},
        {"five on the lock", LOCK, 5, {3}, {3}, -1, 0},
        {"six on the unlock", UNLOCK, 6, {}, unlocked, 525, 1},
        // Entries already there are added again.
        {"six on the unlock with some done", UNLOCK, 6, {3}, twiceUnlocked, 525, 1},
        {"six on the unlock once unlocked", UNLOCK, 6, {40}, {40, 201, 202, 203, 204}, 525, 0},
        {"seven on the unlock once unlocked", UNLOCK, 7, {40}, {40, 201, 202, 203, 204, 201, 202, 203, 204}, 525, 0},
        {"six on the lock", LOCK, 6, {3, 0, 101}, {}, 548, 1},
        {"six on the lock when empty", LOCK, 6, {}, {}, 548, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench(lab(c.counter, c.before));
        bench.step();
        // Holds the array itself, so the later comparison is of identity: replacing the attribute
        // with an equal new list would fail.
        const rt::ArrayPtr list = bench.engine().getGameAttribute("Levels Completed List").asArray();
        clicks(bench, c.counter, c.releases);
        EXPECT_EQ(numbers(bench), c.after);
        EXPECT_EQ(bench.engine().getGameAttribute("Levels Completed List").asArray(), list) << "changed in place";
        const auto sounds = bench.log().all({.kind = "sound", .action = "play"});
        if (c.sound < 0) {
            EXPECT_TRUE(sounds.empty()) << bench.log().text();
        } else {
            // From the sixth release on, each one plays the sound: six releases give one, seven
            // give two.
            ASSERT_EQ(sounds.size(), static_cast<size_t>(c.releases - 5)) << bench.log().text();
            EXPECT_EQ(sounds[0].id, c.sound);
            EXPECT_EQ(sounds[0].channel, 1);
        }
        const auto saves = bench.log().all({.kind = "save"});
        ASSERT_EQ(saves.size(), static_cast<size_t>(c.saves)) << bench.log().text();
        const auto switches = bench.log().all({.kind = "switch"});
        // Saves and reloads go together, so one number from the table serves for both.
        ASSERT_EQ(switches.size(), static_cast<size_t>(c.saves));
        if (c.saves > 0) {
            EXPECT_EQ(saves[0].name, "mySave");
            EXPECT_TRUE(switches[0].reload);
            EXPECT_EQ(switches[0].leave.kind, "");
            EXPECT_EQ(switches[0].enter.kind, "CrossfadeTransition");
            EXPECT_DOUBLE_EQ(switches[0].enter.seconds, 0.2);
        }
    }
}

TEST(HiddenCounters, OnlyReleasesOverTheHotSpotCountWhileEnabled) {
    for (int counter : {UNLOCK, LOCK}) {
        SCOPED_TRACE(counter);
        {
            // Pressed over it and let go elsewhere: not a count, so five
            // clicks after it still do nothing.
            ScriptBench bench(lab(counter, {3}));
            bench.step();
            const double x = menutest::middleX(bench, counter), y = menutest::middleY(bench, counter);
            bench.moveMouse(x, y);
            bench.step(2);
            bench.mouseDown(x, y);
            bench.step();
            // Both hot spots sit in the top corners, so (200, 100) is off either of them.
            bench.moveMouse(200, 100);
            bench.step(2);
            bench.mouseUp(200, 100);
            bench.step(2);
            // With the stray release this makes six in total. Had that one counted, the fifth
            // click would act and the log would hold a sound.
            clicks(bench, counter, 5);
            EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
            EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
        }
        ScriptBench bench(lab(counter, {3}));
        bench.step();
        auto spot = bench.actorOfType(counter);
        spot->disableBehavior("Events " + std::to_string(counter));
        // Eight is past the threshold of six, so silence here comes from the disabled behaviour
        // and not from too few releases.
        clicks(bench, counter, 8);
        EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));
        EXPECT_EQ(numbers(bench), std::vector<int>{3});
    }
}

TEST(HiddenCounters, AreUndrawnInTheTopCornersAndCountAfreshAfterTheReload) {
    for (int counter : {UNLOCK, LOCK}) {
        SCOPED_TRACE(counter);
        ScriptBench bench(lab(counter, {}));
        bench.step();
        auto spot = bench.actorOfType(counter);
        const auto v = ScriptBench::view(spot);
        EXPECT_DOUBLE_EQ(v.x, counter == UNLOCK ? 0 : 288);
        EXPECT_DOUBLE_EQ(v.y, 0);
        EXPECT_TRUE(v.onHud);
        // Being undrawn must not stop it from taking the mouse, as the clicks below show.
        EXPECT_FALSE(spot->drawActor);
        const std::string field = counter == UNLOCK ? "Unlock Counter" : "Lock Counter";
        clicks(bench, counter, 3);
        EXPECT_EQ(spot->getValue("Events " + std::to_string(counter), field).toInt(), 3);
        // Three more bring the count to six, which saves and reloads the scene.
        clicks(bench, counter, 3);
        bench.run(500);
        ASSERT_EQ(bench.log().all({.kind = "switch"}).size(), 1u);
        auto fresh = bench.actorOfType(counter);
        ASSERT_NE(fresh, nullptr);
        // The reload makes a new actor, and its counter has to start from 0 instead of carrying on
        // from the old one's.
        EXPECT_NE(fresh, spot);
        EXPECT_EQ(fresh->getValue("Events " + std::to_string(counter), field).toInt(), 0);
    }
}

}  // namespace

}  // namespace hidden_counter_test
