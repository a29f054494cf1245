// The breakable block on the bench: a player landing on its top cracks it
// (three pieces inside its box, a sound, "2"), it crumbles 300 ms later
// ("3") and breaks 600 ms after that (five pieces, the burst on its
// centre, a sound, gone); what does not start it, and what its pieces draw.

#include "ResultsContent.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace breakable_block_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using testsupport::Sides;
using namespace resultstest;

// The block's box as the scene content places it. These numbers have to agree with that content,
// as the checks on the pieces and on the fallen player are worked out from them.
constexpr double BLOCK_X = 100, BLOCK_Y = 100, BLOCK_W = 32, BLOCK_H = 16;

// Counts creations in the log and not the actors present, so pieces that have since gone still
// count and the total never drops.
std::size_t pieces(ScriptBench& bench) { return bench.log().all({.kind = "actor", .action = "created", .id = PIECE}).size(); }

std::size_t sounds(ScriptBench& bench, int id, int channel) {
    return bench.log().all({.kind = "sound", .action = "play", .id = id, .channel = channel}).size();
}

// The edges of the box count as inside. Comparing a value with its own truncation checks that the
// pieces are placed on whole pixels.
void expectInsideTheBox(const std::vector<BenchRecord>& made) {
    for (const BenchRecord& r : made) {
        EXPECT_GE(r.x, BLOCK_X);
        EXPECT_LE(r.x, BLOCK_X + BLOCK_W);
        EXPECT_GE(r.y, BLOCK_Y);
        EXPECT_LE(r.y, BLOCK_Y + BLOCK_H);
        EXPECT_EQ(r.x, std::trunc(r.x));
        EXPECT_EQ(r.y, std::trunc(r.y));
        EXPECT_EQ(r.layer, 0);
    }
}

TEST(BreakableBlock, CracksCrumblesAndBreaksUnderALandingPlayer) {
    ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
    bench.step();
    auto block = bench.actorOfType(BLOCK);
    auto player = bench.actorOfType(PLAYER);
    // Both are dereferenced from here on, so the test stops if the scene lacks either.
    ASSERT_TRUE(block && player);
    EXPECT_EQ(ScriptBench::view(block).animation, "0");
    bench.collide(block, player, Sides{.top = true});
    bench.step();
    const int cracked = bench.time();
    EXPECT_EQ(pieces(bench), 3u);
    expectInsideTheBox(bench.log().all({.kind = "actor", .action = "created", .id = PIECE}));
    EXPECT_EQ(sounds(bench, 547, 2), 1u);
    EXPECT_EQ(ScriptBench::view(block).animation, "2");
    // The behaviour's own mark that the sequence has begun.
    EXPECT_TRUE(block->getValue("ActorEvents_543", "_Collided").toBool());

    // The contact came between steps, so its timer counts from the step above.
    bench.step(28);
    // 1 + 28 steps have passed since the contact, 290 ms in all, so the block is one step short of
    // crumbling.
    EXPECT_EQ(ScriptBench::view(block).animation, "2");
    bench.step();
    EXPECT_EQ(ScriptBench::view(block).animation, "3") << "300 ms after the crack";
    // 29 steps after the noted time; with the step before it, that makes the 300 ms.
    EXPECT_EQ(bench.time(), cracked + 290);

    // Scheduled by the crumbling's timer, it counts in that walk too.
    bench.step(58);
    // The crumbling's own step counts as the first 10 ms, so after 58 more the second timer stands
    // at 590 and the block is still there.
    EXPECT_TRUE(block->isAlive());
    EXPECT_EQ(pieces(bench), 3u);
    bench.step();
    EXPECT_FALSE(block->isAlive()) << "600 ms after crumbling";
    EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled", .id = BLOCK}).size(), 1u);
    // The 3 pieces from the crack plus 5 from the break.
    EXPECT_EQ(pieces(bench), 8u);
    expectInsideTheBox(bench.log().all({.kind = "actor", .action = "created", .id = PIECE}));
    EXPECT_EQ(sounds(bench, 548, 3), 1u);
    auto burst = bench.actorOfType(BURST);
    ASSERT_TRUE(burst);
    EXPECT_EQ(bench.actorsOfType(BURST).size(), 1u);
    // 12 x 6 on the 32 x 16 block's centre (116, 108).
    EXPECT_DOUBLE_EQ(burst->getX(false), 110);
    EXPECT_DOUBLE_EQ(burst->getY(false), 105);

    // Two more seconds in which no timer may fire again and no further piece may appear.
    bench.step(200);
    EXPECT_EQ(pieces(bench), 8u);
    EXPECT_EQ(sounds(bench, 547, 2), 1u);
}

TEST(BreakableBlock, OnlyAPlayerOnTheTopStartsItAndOnlyOnce) {
    struct Case {
        const char* name;
        int other;
        Sides sides;
        int contacts;
        std::size_t pieces;
    };
    // The last column is the number of pieces after the first contact alone: 3 if it cracked the
    // block and 0 if it was ignored. The case with three contacts in one step must still give 3.
    const Case cases[] = {
        {"player on the top", PLAYER, {.top = true}, 1, 3},
        {"player at the side", PLAYER, {.left = true}, 1, 0},
        {"player below", PLAYER, {.bottom = true}, 1, 0},
        {"another group on the top", OTHER, {.top = true}, 1, 0},
        {"three records in one step", PLAYER, {.top = true}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
        bench.step();
        auto block = bench.actorOfType(BLOCK);
        for (int i = 0; i < c.contacts; ++i) bench.collide(block, bench.actorOfType(c.other), c.sides);
        bench.step();
        EXPECT_EQ(pieces(bench), c.pieces);
        EXPECT_EQ(sounds(bench, 547, 2), c.pieces ? 1u : 0u);
        // A second landing during the sequence starts nothing more.
        bench.step(10);
        // For a block already cracked this landing is the second and changes nothing; for the
        // others it is the first that counts. Both end with the same totals.
        bench.collide(block, bench.actorOfType(PLAYER), Sides{.top = true});
        // 100 steps are 1000 ms, enough for the whole sequence of 300 + 600 ms even when it starts
        // only with this landing.
        bench.step(100);
        EXPECT_EQ(pieces(bench), 8u) << "a later landing on the top starts it";
        EXPECT_EQ(sounds(bench, 547, 2), 1u);
        EXPECT_EQ(sounds(bench, 548, 3), 1u);
    }
}

TEST(BreakableBlock, DisabledBeforeTheContactItIgnoresItButOnceStartedTheSequenceEnds) {
    {
        ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
        auto block = bench.actorOfType(BLOCK);
        // Disabled before the contact, so the landing is not acted on and no timer is ever
        // started.
        block->disableBehavior("ActorEvents_543");
        bench.collide(block, bench.actorOfType(PLAYER), Sides{.top = true});
        bench.step(100);
        EXPECT_EQ(pieces(bench), 0u);
        EXPECT_TRUE(block->isAlive());
    }
    {
        ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
        auto block = bench.actorOfType(BLOCK);
        bench.collide(block, bench.actorOfType(PLAYER), Sides{.top = true});
        bench.step();
        // Disabled one step after the crack: the timers already running still carry the block
        // through to its break.
        block->disableBehavior("ActorEvents_543");
        bench.step(100);
        EXPECT_EQ(pieces(bench), 8u);
        EXPECT_FALSE(block->isAlive());
    }
}

TEST(BreakableBlock, ABlockGoneWhileCrackedOrCrumblingNeverBreaks) {
    // 10 steps (100 ms) fall in the cracked stage and 50 (500 ms) in the crumbling one, so the
    // block is removed once while each of the two timers is pending.
    for (int after : {10, 50}) {
        SCOPED_TRACE(after);
        ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
        auto block = bench.actorOfType(BLOCK);
        bench.collide(block, bench.actorOfType(PLAYER), Sides{.top = true});
        bench.step(after);
        ScriptActors::recycleActor(block);
        // Another 1500 ms, well past the moment the break was due, so a timer left over from the
        // removed block would show itself.
        bench.step(150);
        EXPECT_EQ(pieces(bench), 3u);
        EXPECT_TRUE(bench.actorsOfType(BURST).empty());
        EXPECT_EQ(sounds(bench, 548, 3), 0u);
    }
}

TEST(BreakableBlock, ABlockAlreadyCollidedNeverBreaks) {
    ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1});
    auto block = bench.actorOfType(BLOCK);
    // Sets the mark by hand before any contact, which shows that it alone keeps a landing from
    // starting the sequence.
    block->setValue("ActorEvents_543", "_Collided", rt::Dynamic(true));
    bench.collide(block, bench.actorOfType(PLAYER), Sides{.top = true});
    bench.step(100);
    EXPECT_EQ(pieces(bench), 0u);
    EXPECT_TRUE(block->isAlive());
}

// No contact is reported by hand here: the player in scene 51 falls and the physics has to find
// the landing on the block's top by itself.
TEST(BreakableBlock, APlayerFallingOnItInSimplePhysicsBreaksIt) {
    ScriptBench bench({.game = &game(), .scene = 51, .physicsMode = 1});
    bench.step(300);
    EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled", .id = BLOCK}).size(), 1u);
    EXPECT_EQ(sounds(bench, 547, 2), 1u);
    auto player = bench.actorOfType(PLAYER);
    ASSERT_TRUE(player);
    EXPECT_GT(player->getY(), BLOCK_Y) << "fallen past where the block stood";
}

TEST(BreakableBlock, WithoutItsSoundsItStillBreaksAndAGoneOrMissingOtherActorIsIgnored) {
    // This content is described without the sounds, so it needs a folder of its own apart from the
    // shared one. Being static, it outlives the bench that points to it.
    static testsupport::ContentFolder silent(description(false));
    ScriptBench bench({.game = &silent, .scene = 50, .physicsMode = 1});
    auto block = bench.actorOfType(BLOCK);
    auto player = bench.actorOfType(PLAYER);
    ScriptActors::recycleActor(player);
    // The pointer still refers to an actor object after the recycling, so the contact can be
    // reported and the block has to notice that the player is gone.
    bench.collide(block, player, Sides{.top = true});
    bench.step();
    EXPECT_EQ(pieces(bench), 0u) << "a recycled player breaks nothing";
    bench.collide(block, bench.actorOfType(OTHER), Sides{.top = true});
    bench.step();
    EXPECT_EQ(pieces(bench), 0u);
    // Clears the mark, whatever the ignored contacts left in it, so the next landing starts from a
    // fresh block.
    block->setValue("ActorEvents_543", "_Collided", rt::Dynamic(false));
    // A player made anew lands; the sounds are missing, the stages run.
    auto again = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(PLAYER), 20, 20, 0));
    ASSERT_TRUE(again);
    bench.collide(block, again, Sides{.top = true});
    bench.step(100);
    EXPECT_EQ(pieces(bench), 8u);
    EXPECT_FALSE(block->isAlive());
}

TEST(BlockDebris, EachPieceTakesOneOfThreeLooksAndAWholeSidewaysSpeedFromMinusThreeToThree) {
    std::set<std::string> looks;
    std::set<double> speeds;
    // Six seeds with 8 pieces each give 48 draws for the checks on the spread below.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        ScriptBench bench({.game = &game(), .scene = 50, .physicsMode = 1, .seed = seed});
        bench.collide(bench.actorOfType(BLOCK), bench.actorOfType(PLAYER), Sides{.top = true});
        // The break comes with the 90th step, at 900 ms, so one step later all 8 pieces are
        // expected to be present still.
        bench.step(91);
        const auto made = bench.actorsOfType(PIECE);
        EXPECT_EQ(made.size(), 8u);
        for (const auto& p : made) {
            const double n = p->getValue("ActorEvents_545", "_SpriteNumber").toFloat();
            EXPECT_TRUE(n == 1 || n == 2 || n == 3) << n;
            // The animation is named after the number drawn, so 2 must show as "2".
            EXPECT_EQ(ScriptBench::view(p).animation, std::to_string(static_cast<int>(n)));
            const double vx = p->getXVelocity();
            EXPECT_EQ(vx, std::trunc(vx));
            EXPECT_GE(vx, -3);
            EXPECT_LE(vx, 3);
            looks.insert(ScriptBench::view(p).animation);
            speeds.insert(vx);
        }
    }
    EXPECT_EQ(looks.size(), 3u);
    // Seven whole speeds are possible from -3 to 3; asking for five leaves room for chance while
    // still ruling out a fixed or narrow range.
    EXPECT_GE(speeds.size(), 5u);
}

}  // namespace

}  // namespace breakable_block_test
