// The player's death: each way of dying puts its death actor at the
// player's rounded top-left on the back layer, facing as the player faced,
// the two kill events a second actor centred 8 px below the player's
// centre on the front layer, and the player is recycled. A death during a
// scene switch waits; the player dies once; a death actor the content
// lacks is traced and the player still goes.

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "scripts/player/PlayerGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace player_killed_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ScriptBench;
using namespace playertest;

// One way of dying and what it must leave behind.
struct Way {
    const char* event;
    int deathType;
    // The animation names expected on the death actor when the player faced right and, below,
    // left.
    const char* right;
    const char* left;
    int second;  // -1: none
};
// The two kill events share DEATH_BODY and its left animation "3", so only the second actor,
// MARKER or LASER, tells them apart.
const Way ways[] = {
    {"_customEvent_Burn", 817, "1", "2", -1},         {"_customEvent_Drown", 658, "1", "2", -1},
    {"_customEvent_Elec", 907, "1", "2", -1},         {"_customEvent_Lava", 784, "1", "2", -1},
    {"_customEvent_Sand", 1222, "1", "2", -1},        {"_customEvent_KillPlayer", DEATH_BODY, "1", "3", MARKER},
    {"_customEvent_KillPlayerLaser", DEATH_BODY, "1", "3", LASER},
};

// Returns null when the scene has no player, so callers must assert the result. The fractions fall
// on either side of a half: rounding gives (100, 151), while truncating would give (100, 150).
std::shared_ptr<Actor> placedPlayer(ScriptBench& bench) {
    auto player = bench.actorOfType(PLAYER);
    if (!player) return nullptr;
    player->setX(100.4);
    player->setY(150.6);
    return player;
}

TEST(PlayerKilled, EachWayOfDyingMakesItsDeathActorsAndRecyclesThePlayer) {
    struct Facing {
        rt::Dynamic value;
        bool right;
    };
    // Only a true boolean and the text "true" count as facing right; null, other text and the
    // number 1 count as left.
    const Facing facings[] = {{rt::Dynamic(false), false}, {rt::Dynamic(true), true}, {rt::Dynamic("true"), true},
                              {rt::Dynamic(), false},      {rt::Dynamic("yes"), false}, {rt::Dynamic(1), false}};
    for (const Way& way : ways) {
        for (const Facing& facing : facings) {
            SCOPED_TRACE(std::string(way.event) + " facing " + facing.value.toString());
            // Each pair needs a fresh bench, because the death recycles the player.
            ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
            bench.step();
            auto player = placedPlayer(bench);
            ASSERT_TRUE(player);
            player->setActorValue("Facing Right?", facing.value);
            // Taken before the death, and not rounded: the second actor is measured from this
            // exact centre, unlike the body.
            const double cx = player->getXCenter();
            const double cy = player->getYCenter();
            // No step follows, so the whole death must happen within this call.
            player->shout(way.event, nullptr);

            auto& e = bench.engine();
            const auto bodies = bench.actorsOfType(way.deathType);
            ASSERT_EQ(bodies.size(), 1u) << bench.log().text();
            const auto body = ScriptBench::view(bodies[0]);
            EXPECT_NEAR(bodies[0]->getX(false), 100, 1e-4) << "the body's float position";
            EXPECT_NEAR(bodies[0]->getY(false), 151, 1e-4);
            EXPECT_EQ(body.layer, e.getBottomLayer());
            EXPECT_EQ(body.animation, facing.right ? way.right : way.left);
            // The body must carry a real boolean even where the player's value was text, a number
            // or null.
            const rt::Dynamic stored = bodies[0]->getActorValue("Facing Right?");
            EXPECT_TRUE(stored.isBool());
            EXPECT_EQ(stored.toBool(), facing.right);
            if (way.second >= 0) {
                const auto seconds = bench.actorsOfType(way.second);
                ASSERT_EQ(seconds.size(), 1u);
                EXPECT_NEAR(seconds[0]->getXCenter(), cx, 1e-4);
                EXPECT_NEAR(seconds[0]->getYCenter(), cy + 8, 1e-4);
                EXPECT_EQ(ScriptBench::view(seconds[0]).layer, e.getTopLayer());
            }
            EXPECT_FALSE(player->isAlive());
            EXPECT_TRUE(player->getValue("Player Killed", "_Dead").toBool());
            // The player goes last.
            const auto& records = bench.log().records();
            // Guards the calls to back() below, which are undefined on an empty list.
            ASSERT_FALSE(records.empty());
            EXPECT_EQ(records.back().kind + " " + records.back().action, "actor recycled");
            EXPECT_EQ(records.back().id, PLAYER);
        }
    }
}

TEST(PlayerKilled, ADeathDuringASceneSwitchWaitsUntilItHasEnded) {
    ScriptBench bench({.game = &playerGame(), .scene = HAZARDS, .enterFade = 0.5});
    bench.step();
    auto player = placedPlayer(bench);
    ASSERT_TRUE(player);
    ASSERT_TRUE(bench.engine().isTransitioning());
    player->shout("_customEvent_KillPlayer", nullptr);
    EXPECT_TRUE(player->isAlive());
    // The flag must stay false here, since a player already marked dead ignores later kills and
    // could not die after the fade.
    EXPECT_FALSE(player->getValue("Player Killed", "_Dead").toBool());
    EXPECT_TRUE(bench.actorsOfType(DEATH_BODY).empty());
    // The bound of 100 steps keeps a fade that never ends from hanging the test; the assertion
    // after the loop reports it instead.
    for (int i = 0; i < 100 && bench.engine().isTransitioning(); ++i) bench.step();
    ASSERT_FALSE(bench.engine().isTransitioning());
    player->shout("_customEvent_KillPlayer", nullptr);
    EXPECT_FALSE(player->isAlive());
    // Exactly one body after both shouts, so the one made during the fade must not add a second.
    EXPECT_EQ(bench.actorsOfType(DEATH_BODY).size(), 1u);
}

// Covers both guards: a second event after a real death, and a flag set by hand with no death
// before it.
TEST(PlayerKilled, ThePlayerDiesOnce) {
    {
        SCOPED_TRACE("a kill after lava in the same step");
        ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
        bench.step();
        auto player = placedPlayer(bench);
        ASSERT_TRUE(player);
        player->shout("_customEvent_Lava", nullptr);
        // Reaches a player that is already recycled, and must make neither the body nor the marker
        // that this event normally brings.
        player->shout("_customEvent_KillPlayer", nullptr);
        EXPECT_EQ(bench.actorsOfType(784).size(), 1u);
        EXPECT_TRUE(bench.actorsOfType(DEATH_BODY).empty());
        EXPECT_TRUE(bench.actorsOfType(MARKER).empty());
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled"}).size(), 1u);
    }
    {
        SCOPED_TRACE("Dead? already true");
        ScriptBench bench({.game = &playerGame(), .scene = HAZARDS});
        bench.step();
        auto player = placedPlayer(bench);
        ASSERT_TRUE(player);
        player->setValue("Player Killed", "_Dead", true);
        // One player is enough for all seven events, since it has to survive each of them.
        for (const Way& way : ways) player->shout(way.event, nullptr);
        EXPECT_TRUE(player->isAlive());
        EXPECT_TRUE(bench.log().hasNone({.kind = "actor"}));
    }
}

// Type 784 is the lava's death actor. No scene places it, so HAZARDS is unchanged and only its
// creation at the death can fail.
TEST(PlayerKilled, ADeathActorTheContentLacksIsTracedAndThePlayerStillGoes) {
    ScriptBench bench({.game = &playerGameWithout(784), .scene = HAZARDS});
    bench.step();
    auto player = placedPlayer(bench);
    ASSERT_TRUE(player);
    player->shout("_customEvent_Lava", nullptr);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created"}));
    EXPECT_FALSE(player->isAlive());
    bool traced = false;
    // The trace must name the missing id; its other wording is left free.
    for (const auto& r : bench.log().all({.kind = "trace"})) traced = traced || r.name.find("784") != std::string::npos;
    EXPECT_TRUE(traced) << bench.log().text(true);
}

}  // namespace

}  // namespace player_killed_test
