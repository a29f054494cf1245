// The rolling rocks: falling, landing with shake and dust, rolling and
// turning at walls, going below their bound; and what the rideable and
// the killer rock do to the player.

#include "MechanismsContent.h"
#include "MechanismsFixture.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rocks_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using mechanisms_test::count;
using mechanisms_test::game;
using mechanisms_test::placed;
using mechanisms_test::touchTiles;
using testsupport::ScriptBench;

// The result can be null, so the guard comes before the call on it. The default place, 100 down,
// is well inside the 180 high screen.
std::shared_ptr<Actor> drop(int type, double x = 100, double y = 100) {
    auto rock = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, 0));
    // Off screen too, as the level scripts drop them.
    if (rock) rock->makeAlwaysSimulate();
    return rock;
}

// Counts new puffs only: one logged as reused would not show, so the totals of 3 and 6 depend on
// each landing making new actors.
int dust(ScriptBench& bench) { return count(bench, {.kind = "actor", .action = "created", .id = 476}); }

// A tile contact given with touchTiles counts for the next step alone, so each grounded step needs
// its own call, and a step without one is how the rock meets an edge.
TEST(Rocks, ARockFallsLandsWithDustRollsTurnsAtAWallAndLandsAgainAfterAnEdge) {
    ScriptBench bench({.game = &game(), .scene = 5, .physicsMode = 1});
    bench.step();
    auto rock = drop(1234);
    ASSERT_TRUE(rock);
    bench.step();
    EXPECT_DOUBLE_EQ(rock->getYVelocity(), 12);
    EXPECT_DOUBLE_EQ(rock->getXVelocity(), 0);
    // Cleared here so that the shake and dust counts below start from the first landing.
    bench.log().clear();

    touchTiles(rock, {.bottom = true});
    bench.step();
    EXPECT_DOUBLE_EQ(rock->getXVelocity(), 7);
    EXPECT_DOUBLE_EQ(rock->getYVelocity(), 1) << "pressed on its floor, which simple physics reports only when moved into";
    EXPECT_EQ(ScriptBench::view(rock).animation, "R");
    ASSERT_EQ(count(bench, {.kind = "shake"}), 1);
    EXPECT_DOUBLE_EQ(bench.log().find({.kind = "shake"})->value.toFloat(), 0.004);
    const auto puffs = bench.actorsOfType(476);
    ASSERT_EQ(puffs.size(), 3u);
    const double xs[] = {-2, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(puffs[i]->getXVelocity(), xs[i]);
        EXPECT_DOUBLE_EQ(puffs[i]->getYVelocity(), -1);
    }

    touchTiles(rock, {.bottom = true});
    bench.step();
    EXPECT_EQ(dust(bench), 3) << "still on the ground: no new landing";
    // Floor and wall are reported together, so the rock turns while grounded: its speed goes from
    // 7 to -7 and its animation from R to L.
    touchTiles(rock, {.bottom = true, .right = true});
    bench.step();
    EXPECT_DOUBLE_EQ(rock->getXVelocity(), -7) << "a wall on its right";
    EXPECT_EQ(ScriptBench::view(rock).animation, "L");

    bench.step();
    EXPECT_DOUBLE_EQ(rock->getYVelocity(), 12) << "over an edge";
    touchTiles(rock, {.bottom = true});
    bench.step();
    // The log still holds the first landing, so one more makes 2 shakes and 3 + 3 puffs.
    EXPECT_EQ(count(bench, {.kind = "shake"}), 2);
    EXPECT_EQ(dust(bench), 6);
}

// Rigid bodies report a floor they lie on every step: no push down there.
TEST(Rocks, InRigidBodyPhysicsARollingRockHasNoVerticalSpeed) {
    // Mode 0 selects rigid bodies; in mode 1 the same landing leaves a vertical speed of 1.
    ScriptBench bench({.game = &game(), .scene = 5, .physicsMode = 0});
    bench.step();
    auto rock = drop(1234);
    ASSERT_TRUE(rock);
    bench.step();
    touchTiles(rock, {.bottom = true});
    bench.step();
    EXPECT_DOUBLE_EQ(rock->getXVelocity(), 7);
    EXPECT_DOUBLE_EQ(rock->getYVelocity(), 0);
}

TEST(Rocks, GoLeftMakesItRollLeftAndAnOffScreenLandingDoesNotShake) {
    ScriptBench bench({.game = &game(), .scene = 5, .physicsMode = 1});
    bench.step();
    // At y 250 the rock is under the 180 high screen but still inside the 300 high scene, so it
    // lands unseen without being recycled.
    auto rock = drop(1234, 380, 250);
    // Sent before the first step, so the direction is already set when the rock lands.
    rock->shout("_customEvent_GoLeft", nullptr);
    bench.step();
    bench.log().clear();
    touchTiles(rock, {.bottom = true});
    bench.step();
    EXPECT_DOUBLE_EQ(rock->getXVelocity(), -7);
    EXPECT_EQ(ScriptBench::view(rock).animation, "L");
    EXPECT_TRUE(bench.log().hasNone({.kind = "shake"}));
    EXPECT_EQ(dust(bench), 3);
}

TEST(Rocks, EachTypeGoesBelowItsOwnBoundAndTheSinkingRockDrifts) {
    ScriptBench bench({.game = &game(), .scene = 5, .physicsMode = 1});
    bench.step();
    // Screen 180 high, scene 300.
    auto rideable = drop(1234, 50, 200);
    // The killer starts past the bottom of the screen and goes in the first step. The rideable
    // rock at the same height stays until it is past the scene's 300, as the move to 320 shows.
    auto killer = drop(1198, 100, 200);
    auto sinking = drop(1247, 150, 100);
    bench.step();
    EXPECT_FALSE(rideable->recycled);
    EXPECT_TRUE(killer->recycled);
    EXPECT_DOUBLE_EQ(sinking->getYVelocity(), 1.5);
    EXPECT_DOUBLE_EQ(sinking->getXVelocity(), 0);
    rideable->setY(320);
    sinking->setY(320);
    bench.step();
    EXPECT_TRUE(rideable->recycled);
    EXPECT_TRUE(sinking->recycled);
}

TEST(Rocks, TheRiderTable) {
    enum class Key { None, Left };
    struct Case {
        const char* name;
        int type;
        testsupport::Sides side;
        double playerDy;  // the player's y from the rock's
        Key key;
        int kills;
        bool carried;
    };
    const Case cases[] = {
        {"beside on the left", 1234, {.left = true}, 0, Key::None, 1, false},
        {"high on the left", 1234, {.left = true}, -20, Key::None, 0, false},
        {"beside on the right", 1234, {.right = true}, 0, Key::None, 1, false},
        {"below", 1234, {.bottom = true}, 20, Key::None, 1, false},
        {"on top", 1234, {.top = true}, -16, Key::None, 0, true},
        {"on top holding Left", 1234, {.top = true}, -16, Key::Left, 0, false},
        {"killer from above", 1198, {.top = true}, -16, Key::None, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &game(), .scene = 5, .physicsMode = 1});
        bench.step();
        auto rock = drop(c.type);
        auto player = placed(1);
        bench.step();
        // The rock must have landed first: its rolling speed of 7 is what a carried player takes
        // over.
        touchTiles(rock, {.bottom = true});
        bench.step();
        player->setY(rock->getY(false) + c.playerDy);
        player->setActorValue("Facing Right?", rt::Dynamic(true));
        // The flag starts true and is cleared again for rows without a key. With Left held it
        // stays true until the collision, so finding it false afterwards shows that the collision
        // ended the ride.
        player->setActorValue("RidingRock", rt::Dynamic(true));
        if (c.key == Key::Left) bench.press("Left");
        if (c.key == Key::None) player->setActorValue("RidingRock", rt::Dynamic(false));
        bench.log().clear();
        bench.collide(rock, player, c.side);
        EXPECT_EQ(count(bench, {.kind = "message", .name = "_customEvent_KillPlayer"}), c.kills);
        // The flag and the speed are checked just for a touch from above on the rideable rock; the
        // other rows are judged by their kills alone.
        if (c.side.top && c.type == 1234) {
            EXPECT_EQ(player->getActorValue("RidingRock").toBool(), c.carried);
            EXPECT_DOUBLE_EQ(player->getXVelocity(), c.carried ? 7 : 0);
        }
        if (!c.carried) continue;
        EXPECT_EQ(ScriptBench::view(player).animation, "Run R");
        // Serves as a marker: if a later contact set the run animation again, it would replace "1"
        // within the 50 steps.
        player->setAnimation("1");
        for (int i = 0; i < 50; ++i) {
            touchTiles(rock, {.bottom = true});
            bench.collide(rock, player, c.side);
            bench.step();
        }
        EXPECT_EQ(ScriptBench::view(player).animation, "1") << "once per ride";
        EXPECT_TRUE(player->getActorValue("RidingRock").toBool());
    }
}

}  // namespace

}  // namespace rocks_test
