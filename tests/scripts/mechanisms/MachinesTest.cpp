// The switch, the pressure plates and the pushable blocks: what fires
// once, what it changes, and what pushes.

#include "MechanismsContent.h"
#include "MechanismsFixture.h"

#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <string>

namespace machines_test {

namespace {

using com::tessary::models::Actor;
using mechanisms_test::count;
using mechanisms_test::game;
using mechanisms_test::placed;
using testsupport::ScriptBench;

// Looks the actor up anew by its placed id on each call, so a bench with that actor in its scene
// must be alive. The tests read "2" as the state of a machine or part that has fired.
std::string animation(int aid) { return ScriptBench::view(placed(aid)).animation; }

// Each kind of contact gets its own bench, because a switch that fired for one kind would stay
// silent for the next.
TEST(Switch, TheFirstContactOfAnyKindFiresItOnceAndChangesEveryPart) {
    enum class By { Tile, Walker, Player };
    for (By by : {By::Tile, By::Walker, By::Player}) {
        SCOPED_TRACE(static_cast<int>(by));
        ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
        bench.step();
        auto sw = placed(10);
        // Drops what loading and the first step logged, so the counts below come from the contacts
        // alone.
        bench.log().clear();
        // The same contact is made twice with a step after each; a count of 1 afterwards proves
        // that the second one did nothing.
        for (int i = 0; i < 2; ++i) {
            // Tiles are not an actor that could be passed to collide, so this contact goes
            // straight to the switch's own listeners.
            if (by == By::Tile) mechanisms_test::touchTiles(sw, {.bottom = true});
            if (by == By::Walker) bench.collide(sw, placed(2), {.left = true});
            if (by == By::Player) bench.collide(sw, placed(1), {.top = true});
            bench.step();
        }
        EXPECT_EQ(animation(10), "2");
        // Counts plays of any sound on channel 3, so a second play with another id would fail too;
        // the next check pins the id.
        EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .channel = 3}), 1) << bench.log().text();
        EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 530, .channel = 3}));
        // Must stop the test on failure, as the record found next is dereferenced.
        ASSERT_EQ(count(bench, {.kind = "shake"}), 1);
        const auto* shake = bench.log().find({.kind = "shake"});
        EXPECT_DOUBLE_EQ(shake->value.toFloat(), 0.01);
        EXPECT_DOUBLE_EQ(shake->seconds, 0.1);
        // Parts 11 and 12 share type 526 and 13 is type 537, so this covers every placed actor of
        // a type and not just the first.
        for (int part : {11, 12, 13}) EXPECT_EQ(animation(part), "2") << part;
        const auto messages = bench.log().all({.kind = "message", .action = "shout"});
        // The size is asserted before indexing. The order counts as well: Move goes to 14 first,
        // then Change to 15.
        ASSERT_EQ(messages.size(), 2u) << bench.log().text();
        EXPECT_EQ(messages[0].name, "_customEvent_Move");
        EXPECT_EQ(messages[0].id, placed(14)->ID);
        EXPECT_EQ(messages[1].name, "_customEvent_Change");
        EXPECT_EQ(messages[1].id, placed(15)->ID);
    }
}

// Scene 2 holds just the player and the switch, so the routine finds nothing to drive and has
// nobody to shout to.
TEST(Switch, WithNoPartsItStillChangesItself) {
    ScriptBench bench({.game = &game(), .scene = 2, .physicsMode = 1});
    bench.step();
    bench.collide(placed(10), placed(1), {.top = true});
    bench.step();
    EXPECT_EQ(animation(10), "2");
    EXPECT_TRUE(bench.log().has({.kind = "sound", .action = "play", .id = 530, .channel = 3}));
    EXPECT_TRUE(bench.log().has({.kind = "shake"}));
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .action = "shout"}));
}

TEST(Plate, OnlyABlockFiresItAndEachPlateFiresOnce) {
    ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
    bench.step();
    auto plate = placed(20);
    // Remembered instead of assumed, so the check does not depend on which animation a plate
    // starts with.
    const std::string before = animation(20);
    bench.log().clear();
    bench.collide(plate, placed(1), {.top = true});
    bench.step();
    EXPECT_EQ(animation(20), before) << "the player does nothing";
    EXPECT_NE(animation(22), "2");
    EXPECT_TRUE(bench.log().hasNone({.kind = "sound"}));

    // Touches the plate twice with the first block; the single sound and shake below show that the
    // second touch is ignored.
    for (int i = 0; i < 2; ++i) {
        bench.collide(plate, placed(23), {.top = true});
        bench.step();
    }
    EXPECT_EQ(animation(20), "2");
    EXPECT_EQ(animation(22), "2");
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 525, .channel = 3}), 1);
    ASSERT_EQ(count(bench, {.kind = "shake"}), 1);
    EXPECT_DOUBLE_EQ(bench.log().find({.kind = "shake"})->value.toFloat(), 0.02);

    // The other plate, by the other block type: its own firing.
    bench.collide(placed(21), placed(24), {.top = true});
    // The log was not cleared since the first plate, so the total of 2 is one sound from each
    // plate.
    bench.step();
    EXPECT_EQ(animation(21), "2");
    EXPECT_EQ(count(bench, {.kind = "sound", .action = "play", .id = 525, .channel = 3}), 2);
}

// Runs in both physics modes, with block 23 pushed from the left and 24, the other block type,
// from the right.
TEST(Block, APlayerOnItsSidePushesItAwayAndOnItsTopNot) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = mode});
        bench.step();
        auto block = placed(23);
        // Placed off screen, out of the simple mode's moving area.
        block->makeAlwaysSimulate();
        placed(24)->makeAlwaysSimulate();
        const double x0 = block->getX(false);
        const double y0 = block->getY(false);
        bench.collide(block, placed(1), {.top = true});
        bench.step(5);
        EXPECT_NEAR(block->getX(false), x0, 0.001) << "from above: nothing";
        EXPECT_NEAR(block->getY(false), y0, 0.001);
        EXPECT_DOUBLE_EQ(block->getXVelocity(), 0);
        // The contact is reported again before every step, as for a player who keeps leaning on
        // the block.
        for (int i = 0; i < 20; ++i) {
            bench.collide(block, placed(1), {.left = true});
            bench.step();
        }
        EXPECT_GT(block->getXVelocity(), 0);
        EXPECT_GT(block->getX(false), x0) << "from the left: to the right";
        auto other = placed(24);
        const double x1 = other->getX(false);
        for (int i = 0; i < 20; ++i) {
            bench.collide(other, placed(1), {.right = true});
            bench.step();
        }
        EXPECT_LT(other->getXVelocity(), 0);
        EXPECT_LT(other->getX(false), x1) << "from the right: to the left";
        const double v = other->getXVelocity();
        // No step follows this contact, so the speed could change only through the block's own
        // handler, and an exact comparison holds.
        bench.collide(other, placed(2), {.right = true});
        EXPECT_DOUBLE_EQ(other->getXVelocity(), v) << "only a player pushes";
    }
}

}  // namespace

}  // namespace machines_test
