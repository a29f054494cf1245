// Granting an achievement: the key listed once, the store asked on every
// grant while "Steamworks On" holds and the client runs, a damaged list
// replaced, and nothing saved.

#include "com/tessary/behavior/ScriptSaving.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "scripts/treasures/Achievements.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace achievements_test {

namespace {

using com::tessary::behavior::ScriptSaving;
using scripts::treasures::Achievements;
using testsupport::BenchSetup;
using testsupport::ContentFolder;
using testsupport::ScriptBench;
using Keys = std::vector<std::string>;

// The scene has no actors or behaviours and the content declares no attributes, so a test passes
// in the ones it wants set at the start.
ContentFolder& game() {
    static ContentFolder folder(R"({
      "scenes": [{"id": 911, "width": 320, "height": 180, "layers": [{"id": 0, "name": "Front"}]}]
    })", true);
    return folder;
}

// A value that is not an array gives no keys, so a damaged list shows up as a failed comparison
// and not as a null access.
Keys keysOf(const rt::Dynamic& list) {
    Keys keys;
    if (auto a = list.asArray())
        for (int i = 0; i < a->length(); ++i) keys.push_back(a->get(i).toString());
    return keys;
}

// Makes a new array on each call, so a grant that changes one case's list cannot reach another's.
rt::Dynamic listOf(const Keys& keys) {
    auto list = rt::Array::make();
    for (const auto& k : keys) list->push(rt::Dynamic(k));
    return rt::Dynamic(list);
}

// Puts a recording store behind the Steam layer. GoogleTest builds a new fixture for each test, so
// each test starts with its own store.
class AchievementGrant : public ::testing::Test {
protected:
    // The service is set before init() so that the start already goes to the recording store.
    void SetUp() override {
        fw::Steam::setService(store);
        fw::Steam::init(480);
    }
    // The service is global, so it is taken away here; otherwise a later test would still reach
    // this test's store.
    void TearDown() override { fw::Steam::setService(nullptr); }
    std::shared_ptr<fw::RecordingStore> store = std::make_shared<fw::RecordingStore>();
};

TEST_F(AchievementGrant, ListsTheKeyOnceAndAsksTheStoreOnlyWhileItIsOnAndRunning) {
    // An empty steamworks means the attribute is not set at all, which is a different case from
    // false. The keys in "after" are compared in order, so a new key has to come last.
    struct Case {
        std::optional<rt::Dynamic> steamworks;
        bool running;
        Keys before;
        Keys after;
        Keys storeCalls;
    };
    // In the second row the key is already listed: the list stays as it was, yet the store is
    // still asked. The last row shows that an absent "Steamworks On" counts as off.
    const Case cases[] = {
        {rt::Dynamic(true), true, {}, {"GrassSecret"}, {"grass_secret"}},
        {rt::Dynamic(true), true, {"HallOfChallenges", "GrassSecret"}, {"HallOfChallenges", "GrassSecret"}, {"grass_secret"}},
        {rt::Dynamic(true), false, {}, {"GrassSecret"}, {}},
        {rt::Dynamic(false), true, {}, {"GrassSecret"}, {}},
        {std::nullopt, true, {"HallOfChallenges"}, {"HallOfChallenges", "GrassSecret"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("on ") + (c.steamworks ? c.steamworks->toString() : "absent") + (c.running ? ", running" : "") + ", " +
                     std::to_string(c.before.size()) + " listed");
        // The rows share one store, so its state is set afresh before each bench.
        store->running = c.running;
        store->achievements.clear();
        BenchSetup setup{.game = &game(), .scene = 911, .attributes = {{"Achievements List", listOf(c.before)}}};
        if (c.steamworks) setup.attributes.emplace_back("Steamworks On", *c.steamworks);
        ScriptBench bench(setup);
        bench.step();
        // The pointer is taken before the grant and compared after it, which shows that the key
        // was added to the same array and not to a copy put in its place.
        const rt::ArrayPtr kept = ScriptSaving::getGameAttribute(Achievements::LIST).asArray();
        Achievements::grant(Achievements::GRASS_SECRET);
        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute(Achievements::LIST)), c.after);
        EXPECT_EQ(ScriptSaving::getGameAttribute(Achievements::LIST).asArray(), kept) << "changed in place";
        EXPECT_EQ(store->achievements, c.storeCalls);
        EXPECT_TRUE(bench.log().hasNone({.kind = "save"}));
    }
}

// The list and the store part ways here: two grants leave one key in the list but make two calls
// to the store.
TEST_F(AchievementGrant, AStoreThatMissedAnUnlockIsAskedAgainOnTheNextGrant) {
    ScriptBench bench({.game = &game(), .scene = 911, .attributes = {{"Steamworks On", true}}});
    bench.step();
    Achievements::grant(Achievements::HALL_OF_CHALLENGES);
    Achievements::grant(Achievements::HALL_OF_CHALLENGES);
    EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute(Achievements::LIST)), Keys{"HallOfChallenges"});
    EXPECT_EQ(store->achievements, (Keys{"hall_of_challenges", "hall_of_challenges"}));
}

TEST_F(AchievementGrant, ADamagedListIsReplacedByOneHoldingTheKeyAndTraced) {
    // A null, a number and a plain string. The string spells a real key, which shows that the kind
    // of value decides and not its text.
    for (const rt::Dynamic& damaged : {rt::Dynamic(), rt::Dynamic(7), rt::Dynamic(std::string("GrassSecret"))}) {
        SCOPED_TRACE(damaged.toString());
        BenchSetup setup{.game = &game(), .scene = 911};
        if (!damaged.isNull()) setup.attributes.emplace_back("Achievements List", damaged);
        ScriptBench bench(setup);
        bench.step();
        // The null case is not passed through the setup but written once the bench has stepped, so
        // the grant meets an attribute holding null.
        if (damaged.isNull()) ScriptSaving::setGameAttribute(Achievements::LIST, rt::Dynamic());
        Achievements::grant(Achievements::WATER_SECRET);
        EXPECT_EQ(keysOf(ScriptSaving::getGameAttribute(Achievements::LIST)), Keys{"WaterSecret"});
        bool traced = false;
        for (const auto& r : bench.log().all({.kind = "trace"})) traced = traced || r.name.find("Achievements List") != std::string::npos;
        EXPECT_TRUE(traced) << bench.log().text(true);
    }
}

}  // namespace

}  // namespace achievements_test
