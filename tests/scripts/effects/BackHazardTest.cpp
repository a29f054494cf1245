// The hazard drawn behind its layer: first child of its layer once
// started, and "KillPlayer" to a live player on every contact reported.

#include "ResultsContent.h"

#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

namespace back_hazard_test {

namespace {

using testsupport::ScriptBench;
using testsupport::Sides;
using namespace resultstest;

// Counts over the whole log since the scene began to load, so the result is a running total and a
// later check has to include the earlier messages.
std::size_t kills(ScriptBench& bench) {
    return bench.log().all({.kind = "message", .action = "shout", .name = "_customEvent_KillPlayer"}).size();
}

// No step is run before the check, so the hazard has to be at index 0 once the scene has loaded,
// not after a first update.
TEST(BackHazard, StartsAtTheBackOfItsLayerEvenDisabled) {
    ScriptBench bench({.game = &game(), .scene = 60});
    auto hazard = bench.actorOfType(HAZARD);
    ASSERT_TRUE(hazard);
    EXPECT_EQ(ScriptBench::view(hazard).indexInLayer, 0);
}

TEST(BackHazard, TellsALivePlayerOncePerContactRecord) {
    ScriptBench bench({.game = &game(), .scene = 60, .physicsMode = 1});
    bench.step();
    auto hazard = bench.actorOfType(HAZARD);
    auto player = bench.actorOfType(PLAYER);
    bench.collide(hazard, player, Sides{.left = true});
    bench.step();
    EXPECT_EQ(kills(bench), 1u);
    const auto* told = bench.log().find({.kind = "message", .name = "_customEvent_KillPlayer"});
    ASSERT_TRUE(told);
    // The message is addressed to the player that was touched, by its actor ID.
    EXPECT_EQ(told->id, player->ID);
    // Two contacts from different sides before a single step: they are not merged, so the total
    // goes from 1 to 3.
    bench.collide(hazard, player, Sides{.top = true});
    bench.collide(hazard, player, Sides{.left = true});
    bench.step();
    EXPECT_EQ(kills(bench), 3u) << "two records, two messages";
}

// Each case changes one condition and gets a bench of its own, so no message or disabled behaviour
// carries over from the case before.
TEST(BackHazard, IgnoresAnotherGroupADyingPlayerAndContactsWhileDisabled) {
    struct Case {
        const char* name;
        bool other, dying, disabled;
    };
    for (const Case& c : {Case{"another group", true, false, false}, Case{"a dying player", false, true, false},
                          Case{"disabled", false, false, true}}) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &game(), .scene = 60, .physicsMode = 1});
        bench.step();
        auto hazard = bench.actorOfType(HAZARD);
        auto toucher = bench.actorOfType(c.other ? OTHER : PLAYER);
        if (c.disabled) hazard->disableBehavior("ActorEvents_745");
        // The player is made to die before the contact is reported, so the hazard meets an actor
        // that is already on its way out.
        if (c.dying) toucher->die();
        bench.collide(hazard, toucher, Sides{.left = true});
        bench.step();
        EXPECT_EQ(kills(bench), 0u);
    }
}

}  // namespace

}  // namespace back_hazard_test
