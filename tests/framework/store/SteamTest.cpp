/*
 * Drives the static fw::Steam calls with either no service or a RecordingStore, which lists what
 * got through to it. The service and the outcome of init outlive a single call, so each test sets
 * its own service first, and those that install a store put nullptr back at the end.
 */
#include "framework/store/Steam.h"

#include "runtime/Trace.h"
#include "support/framework/RecordingStore.h"

#include <gtest/gtest.h>

namespace steam_test {

namespace {

TEST(SteamTest, OfflineServiceRefusesEverythingQuietly) {
    fw::Steam::setService(nullptr);
    rt::TraceCapture traces;
    EXPECT_FALSE(fw::Steam::init(480));
    EXPECT_FALSE(fw::Steam::init(480));
    // The capture spans both init calls, so one line means the second refusal adds no trace.
    EXPECT_EQ(traces.lines().size(), 1u);
    EXPECT_FALSE(fw::Steam::isSteamRunning());
    EXPECT_FALSE(fw::Steam::setAchievement("grass_treasure"));
    fw::Steam::uploadScore("Grass Leaderboard", 12.9);
}

TEST(SteamTest, UnlocksAndScoresReachTheClientOnlyAfterInit) {
    auto store = std::make_shared<fw::RecordingStore>();
    fw::Steam::setService(store);
    EXPECT_FALSE(fw::Steam::setAchievement("nodeaths_world"));
    fw::Steam::uploadScore("World Leaderboard", 100);
    EXPECT_TRUE(store->achievements.empty());
    EXPECT_TRUE(fw::Steam::init(7));
    EXPECT_TRUE(fw::Steam::setAchievement("hall_of_challenges"));
    fw::Steam::uploadScore("Sand Leaderboard", 61.99);
    EXPECT_EQ(store->achievements, (std::vector<std::string>{"hall_of_challenges"}));
    // 61.99 arrives as 61, cut rather than rounded. The 100 sent before init is absent, so early
    // scores are dropped, not queued.
    EXPECT_EQ(store->scores, (std::vector<std::pair<std::string, int>>{{"Sand Leaderboard", 61}}));
    store->running = false;
    EXPECT_FALSE(fw::Steam::isSteamRunning());
    fw::Steam::setService(nullptr);
}

TEST(SteamTest, WithoutAnApplicationIdTheClientIsNotAsked) {
    auto store = std::make_shared<fw::RecordingStore>();
    fw::Steam::setService(store);
    // Must succeed first; otherwise the refusals below would not show that a later init without an
    // id takes the access away again.
    ASSERT_TRUE(fw::Steam::init(480));
    for (int unset : {0, -1}) {
        rt::TraceCapture traces;
        EXPECT_FALSE(fw::Steam::init(unset));
        ASSERT_EQ(traces.texts().size(), 1u);
        EXPECT_EQ(traces.texts()[0], "No store application id set; achievements stay local.");
        EXPECT_FALSE(fw::Steam::setAchievement("grass_treasure")) << "an earlier init does not carry over";
    }
    EXPECT_EQ(store->inits, (std::vector<int>{480}));
    EXPECT_TRUE(store->achievements.empty());
    fw::Steam::setService(nullptr);
}

}  // namespace

}  // namespace steam_test
