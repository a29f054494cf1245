// The level's exit door: the first contact of anything spends it; each live
// player then leaves with the on-screen controls, the door shows "3" and
// the scene hears "_customEvent_Win". Told "Stars", it throws eight pieces
// from its centre (or from a point "Offset" away) with a flash behind.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "scripts/player/PlayerGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace door_behavior_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::RecordMatch;
using testsupport::ScriptBench;
using namespace playertest;

// The on-screen controls by type, in the order the door removes them. The scene holds one actor of
// each except 1087, of which it has two, hence the eight live controls the tests expect.
const int controls[] = {486, 488, 490, 612, 1083, 1085, 1087};
// Matches the shout that announces the win. The tests count its records, one for each player that
// leaves.
const RecordMatch win{.kind = "message", .action = "shout", .name = "_customEvent_Win", .id = -1};

// Counts actors, not types, and recycled ones drop out, so it reads 0 once the door has removed
// the controls.
size_t liveControls(ScriptBench& bench) {
    size_t n = 0;
    for (int type : controls) n += bench.actorsOfType(type).size();
    return n;
}

TEST(DoorBehavior, ThePlayersContactEndsTheLevelOnce) {
    ScriptBench bench({.game = &playerGame(), .scene = DOOR});
    auto player = bench.actorOfType(PLAYER);
    auto door = bench.actorOfType(DOOR_TYPE);
    ASSERT_TRUE(player && door);
    // Beneath the other actors of its layer.
    EXPECT_LT(ScriptBench::view(door).indexInLayer, ScriptBench::view(player).indexInLayer);
    bench.step();
    // Checked before the contact, so that the 0 afterwards means the controls were removed and not
    // that they were never there.
    ASSERT_EQ(liveControls(bench), 8u);
    bench.collide(door, player, {.left = true});
    // A second contact from another side. The door is spent by then, so the win is still shouted
    // only once.
    bench.collide(door, player, {.top = true});
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(liveControls(bench), 0u);
    EXPECT_EQ(ScriptBench::view(door).animation, "3");
    EXPECT_EQ(bench.log().all(win).size(), 1u) << bench.log().text();
    EXPECT_FALSE(door->getValue("Door", "_CanHit").toBool());
    // The player first, then the controls in their order.
    std::vector<int> recycled;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "recycled"})) recycled.push_back(r.id);
    // The log keeps the order of the calls, so this pins the sequence as well as the set. The two
    // entries of 1087 are its two actors.
    EXPECT_EQ(recycled, (std::vector<int>{PLAYER, 486, 488, 490, 612, 1083, 1085, 1087, 1087}));
}

TEST(DoorBehavior, AnyContactSpendsItButOnlyALivePlayerLeaves) {
    {
        SCOPED_TRACE("a block, no live player");
        ScriptBench bench({.game = &playerGame(), .scene = DOOR});
        auto door = bench.actorOfType(DOOR_TYPE);
        ASSERT_TRUE(door);
        bench.step();
        // With the player gone, the block's contact still spends the door, but nothing is left to
        // trigger the rest: controls, animation and message stay untouched.
        ScriptActors::recycleActor(bench.actorOfType(PLAYER));
        bench.collide(door, bench.actorOfType(BLOCK), {.left = true});
        EXPECT_FALSE(door->getValue("Door", "_CanHit").toBool());
        EXPECT_EQ(liveControls(bench), 8u);
        EXPECT_NE(ScriptBench::view(door).animation, "3");
        EXPECT_TRUE(bench.log().hasNone(win));
    }
    {
        SCOPED_TRACE("Can Hit? false in the content");
        ScriptBench bench({.game = &playerGame(), .scene = DOOR});
        auto player = bench.actorOfType(PLAYER);
        auto closed = bench.actorOfType(CLOSED_DOOR);
        ASSERT_TRUE(player && closed);
        bench.step();
        // This door starts out spent, so even a live player's contact has no effect.
        bench.collide(closed, player, {.left = true});
        EXPECT_TRUE(player->isAlive());
        EXPECT_TRUE(bench.log().hasNone(win));
    }
    {
        SCOPED_TRACE("two live players");
        ScriptBench bench({.game = &playerGame(), .scene = TWO_PLAYERS});
        auto players = bench.actorsOfType(PLAYER);
        auto door = bench.actorOfType(DOOR_TYPE);
        ASSERT_EQ(players.size(), 2u);
        ASSERT_TRUE(door);
        bench.step();
        // Only the first player touches the door, yet both leave. The work is done per live player
        // and not per contact, so the win is shouted twice.
        bench.collide(door, players[0], {.left = true});
        EXPECT_TRUE(bench.actorsOfType(PLAYER).empty());
        EXPECT_EQ(bench.log().all(win).size(), 2u) << bench.log().text();
    }
}

// The pieces' speeds, sorted; a speed not set reads 0.
std::vector<std::pair<double, double>> speeds(const std::vector<std::shared_ptr<Actor>>& pieces) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : pieces) out.emplace_back(p->getXVelocity(), p->getYVelocity());
    // Pairs sort by x and then by y. This makes the comparison independent of the order in which
    // the pieces are made, and a list of expected speeds has to be written in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

// The burst happens within the call: the tests count its pieces straight afterwards without taking
// a step.
void callStars(const std::shared_ptr<Actor>& door) {
    // By name, as the scripts that send it reach it.
    door->shout("_customEvent_Stars", nullptr);
}

TEST(DoorBehavior, TheBurstThrowsEightPiecesFromItsCentreAndAFlashBehind) {
    struct Case {
        int doorType;
        double dy;
    };
    // The second door has an offset that moves the origin 10 down and leaves x alone; pieces and
    // flash both shift with it.
    const Case cases[] = {{DOOR_TYPE, 0}, {OFFSET_DOOR, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("door " + std::to_string(c.doorType));
        ScriptBench bench({.game = &playerGame(), .scene = DOOR});
        auto door = bench.actorOfType(c.doorType);
        ASSERT_TRUE(door);
        bench.step();
        callStars(door);
        auto& e = bench.engine();
        const auto pieces = bench.actorsOfType(PIECE);
        ASSERT_EQ(pieces.size(), 8u) << bench.log().text();
        for (const auto& p : pieces) {
            // Centres are compared and not corners, so the result does not depend on the size of
            // the door or the piece.
            EXPECT_NEAR(p->getXCenter(), door->getXCenter(), 1e-9);
            EXPECT_NEAR(p->getYCenter(), door->getYCenter() + c.dy, 1e-9);
            EXPECT_EQ(ScriptBench::view(p).layer, e.getTopLayer());
        }
        // Four pieces fly along the axes at 6 and four diagonally at 3 and 5, a speed of about
        // 5.8, so the ring spreads almost evenly.
        const std::vector<std::pair<double, double>> wanted = {{-6, 0}, {-3, -5}, {-3, 5}, {0, -6}, {0, 6}, {3, -5}, {3, 5}, {6, 0}};
        EXPECT_EQ(speeds(pieces), wanted);
        const auto flashes = bench.actorsOfType(FLASH);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_NEAR(flashes[0]->getXCenter(), door->getXCenter(), 1e-9);
        EXPECT_NEAR(flashes[0]->getYCenter(), door->getYCenter() + c.dy, 1e-9);
        // Pieces go to the top layer and the flash to the bottom one, which puts it behind them.
        EXPECT_EQ(ScriptBench::view(flashes[0]).layer, e.getBottomLayer());
        EXPECT_DOUBLE_EQ(flashes[0]->getXVelocity(), 0);
        // The flash comes last.
        const auto made = bench.log().all({.kind = "actor", .action = "created"});
        // Eight pieces and one flash; the scene's own actors do not appear among these records.
        ASSERT_EQ(made.size(), 9u);
        EXPECT_EQ(made.back().id, FLASH);
        // It runs whatever "Can Hit?" holds, and again.
        door->setValue("Door", "_CanHit", false);
        callStars(door);
        // The first eight are still alive because no step has passed, so a second burst brings the
        // total to 16.
        EXPECT_EQ(bench.actorsOfType(PIECE).size(), 16u);
    }
}

TEST(DoorBehavior, ABurstSkipsAPieceTypeTheContentLacks) {
    struct Case {
        int missing;
        size_t pieces;
        size_t flashes;
    };
    // Each type is skipped on its own: without the piece the flash still appears, and without the
    // flash all eight pieces do.
    const Case cases[] = {{PIECE, 0, 1}, {FLASH, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("without " + std::to_string(c.missing));
        ScriptBench bench({.game = &playerGameWithout(c.missing), .scene = DOOR});
        auto door = bench.actorOfType(DOOR_TYPE);
        ASSERT_TRUE(door);
        bench.step();
        callStars(door);
        EXPECT_EQ(bench.actorsOfType(PIECE).size(), c.pieces);
        EXPECT_EQ(bench.actorsOfType(FLASH).size(), c.flashes);
    }
}

}  // namespace

}  // namespace door_behavior_test
