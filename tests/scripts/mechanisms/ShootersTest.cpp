// The shooters' rhythm and their shots: where and when a shot flies, how
// it breaks, and a reused shot left alone by its last life's timer.

#include "MechanismsContent.h"
#include "MechanismsFixture.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shooters_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using mechanisms_test::count;
using mechanisms_test::game;
using mechanisms_test::placed;
using testsupport::ScriptBench;

// Keeps the last entry of the bench's list and returns null when there is no shot, so callers
// assert the result before they use it.
std::shared_ptr<Actor> lastShot(ScriptBench& bench) {
    std::shared_ptr<Actor> last;
    for (const auto& shot : bench.actorsOfType(1206)) last = shot;
    return last;
}

TEST(Shooters, WindUpAt500ThenFireAndAgainOnAChainOfTimers) {
    struct Case {
        int aid;
        double x, y, speed;
        const char* animation;
    };
    for (const Case& c : {Case{40, 192, 120, -12, "L"}, Case{41, 208, 160, 12, "R"}}) {
        SCOPED_TRACE(c.aid);
        ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1});
        auto shooter = placed(c.aid);
        // Gives the shooter an animation other than "1", so the first "1" seen in the loop is the
        // wind-up.
        shooter->setAnimation("L");
        // The times of its shots, of the wind-up and of the first shot's actor.
        std::vector<int> fired;
        int woundUp = -1;
        std::shared_ptr<Actor> first;
        while (bench.time() < 4100) {
            bench.step();
            if (woundUp < 0 && ScriptBench::view(shooter).animation == "1") woundUp = bench.time();
            // Reads just the records of this step, so a shot is not added twice. The y keeps out
            // the shots of the other shooter, which go to the same log.
            for (const auto& r : bench.log().all({.kind = "actor", .id = 1206, .time = bench.time()}))
                if ((r.action == "created" || r.action == "reused") && r.y == c.y) fired.push_back(r.time);
            if (!first && !fired.empty()) {
                EXPECT_EQ(ScriptBench::view(shooter).animation, "2");
                for (const auto& s : bench.actorsOfType(1206))
                    if (s->getY() == c.y) first = s;
            }
        }
        // A timer started in a timer's action counts down in the same walk
        // (the engine as built): each chained step comes one step early.
        EXPECT_EQ(woundUp, 500);
        ASSERT_EQ(fired.size(), 2u) << bench.log().text();
        // Wind-up at 500 and a chained timer of 1000 put the first shot at 1490. The next comes
        // 2470 later, at 3960, three chained steps having saved 10 ms each, so the loop's end at
        // 4100 sees exactly two.
        EXPECT_EQ(fired[0] - woundUp, 1000 - 10);
        EXPECT_EQ(fired[1] - fired[0], 2500 - 30);
        ASSERT_TRUE(first);
        EXPECT_DOUBLE_EQ(first->getXVelocity(), c.speed);
        EXPECT_EQ(ScriptBench::view(first).animation, c.animation);
    }
}

TEST(Shooters, TheShotStartsBesideTheShooter) {
    ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1});
    // 1600 ms lie after the first shots at 1490 and before the second ones, so each shooter has
    // fired once.
    bench.run(1600);
    int seen = 0;
    for (const auto& r : bench.log().all({.kind = "actor", .id = 1206})) {
        if (r.action != "created") continue;
        ++seen;
        EXPECT_DOUBLE_EQ(r.x, r.y == 120 ? 192 : 208) << r.y;
    }
    EXPECT_EQ(seen, 2) << bench.log().text();
}

TEST(Shooters, AShooterGoneAt600msNeverFires) {
    ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1});
    // At 600 the wind-up has run and the shot is still pending until 1490; recycling the shooters
    // in between must stop it.
    bench.run(600);
    ScriptActors::recycleActor(placed(40));
    ScriptActors::recycleActor(placed(41));
    bench.run(3000);
    EXPECT_TRUE(bench.log().hasNone({.kind = "actor", .action = "created", .id = 1206}));
}

TEST(Shots, APlayerIsKilledAndTheShotBreaksInTheSameStepAWallOnlyBreaksIt) {
    ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1});
    bench.run(1500);
    auto shot = lastShot(bench);
    ASSERT_TRUE(shot);
    bench.log().clear();
    // No step is run between the collision and the checks, so the kill and the break must both
    // happen within the call.
    bench.collide(shot, placed(1), {.left = true});
    EXPECT_EQ(count(bench, {.kind = "message", .name = "_customEvent_KillPlayer"}), 1);
    EXPECT_EQ(ScriptBench::view(shot).animation, "3");
    EXPECT_DOUBLE_EQ(shot->getXVelocity(), 0);
    EXPECT_DOUBLE_EQ(shot->getYVelocity(), 12);

    // Brings the clock to about 4000, just after the second shots at 3960, so that there is a
    // fresh one to hit the wall.
    bench.run(2500);
    auto other = lastShot(bench);
    ASSERT_TRUE(other);
    bench.log().clear();
    const int hit = bench.time();
    mechanisms_test::touchTiles(other, {.left = true});
    EXPECT_EQ(ScriptBench::view(other).animation, "3");
    EXPECT_DOUBLE_EQ(other->getXVelocity(), 0);
    EXPECT_DOUBLE_EQ(other->getYVelocity(), 12);
    EXPECT_TRUE(bench.log().hasNone({.kind = "message", .name = "_customEvent_KillPlayer"}));
    // Covers the 800 ms from the wall hit to the recycling, with 100 to spare.
    bench.run(900);
    const auto gone = bench.log().all({.kind = "actor", .action = "recycled", .id = 1206});
    ASSERT_FALSE(gone.empty()) << bench.log().text();
    EXPECT_NEAR(gone[0].time, hit + 800, 10);
}

TEST(Shots, AShotReusedAfterFallingOutFliesOnPastItsLastLifesTimer) {
    ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1});
    bench.run(1500);
    auto shot = lastShot(bench);
    ASSERT_TRUE(shot);
    // The shot is about to be moved out of view and must still be stepped there for the fall-out
    // check to reach it.
    shot->makeAlwaysSimulate();
    mechanisms_test::touchTiles(shot, {.right = true});
    // Below the scene: the fall-out check recycles it, its 800 ms timer pending.
    shot->setY(320);
    bench.step();
    ASSERT_TRUE(shot->recycled);
    // The next fire reuses it in the next step.
    auto again = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(1206), 100, 100, 0));
    // The test has a meaning only if the pool hands back the same object, the one on which the old
    // timer was started.
    ASSERT_EQ(again, shot);
    again->setXVelocity(-12);
    // Longer than the 800 ms timer, so one left over from the last life would have ended this
    // flight by now.
    bench.run(1000);
    EXPECT_FALSE(again->recycled);
    EXPECT_NE(ScriptBench::view(again).animation, "3");
    EXPECT_DOUBLE_EQ(again->getXVelocity(), -12);
}

}  // namespace

}  // namespace shooters_test
