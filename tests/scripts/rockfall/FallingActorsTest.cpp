// The dropper and its drops, the shooter and its walkers, and the blocks
// with the floor pieces they break.

#include "RockfallContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "framework/system/Random.h"
#include "runtime/Array.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace falling_actors_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using rockfall_test::game;
using testsupport::BenchRecord;
using testsupport::ScriptBench;
using testsupport::Sides;

// These match the layer ids that layers() in RockfallContent.h gives to each scene, 0 for "Front"
// and 2 for "Back". The bench log records an actor's layer by id, so a change there must be made
// here too.
constexpr int BACK_ID = 2;
constexpr int FRONT_ID = 0;

// Looks an actor up by the "aid" it has in the scene's content, such as 60 for the dropper. The
// result is null when the lookup gives no Actor.
std::shared_ptr<Actor> placed(int id) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(id)); }

// Puts a new or pooled actor on the front layer. It is set to simulate always because the scenes
// are 400 by 300 on a stage of 320 by 180, and an actor off screen would not be updated.
std::shared_ptr<Actor> make(int type, double x, double y) {
    auto a = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), x, y, Script::FRONT));
    if (a) a->makeAlwaysSimulate();
    return a;
}

// Reports a landing on a tile without needing a tile in the scene: the Collision is filled in by
// hand and passed straight to the actor's listeners. They have run by the time this returns, so a
// check may follow without a step. An actor with no listener list is left alone.
void touchTiles(const std::shared_ptr<Actor>& actor) {
    auto hit = std::make_shared<Collision>();
    hit->thisActor = hit->actorA = actor;
    hit->points = rt::Array::make();
    hit->thisFromBottom = true;
    hit->thisCollidedWithTile = true;
    hit->solidCollision = true;
    if (actor->collisionListeners) com::tessary::Engine::invokeListeners2(actor->collisionListeners, rt::Dynamic(hit));
}

// Works from the log rather than from the actors alive now, so one that was made and has since
// gone still counts. Clearing the log therefore restarts the count.
std::vector<BenchRecord> made(ScriptBench& bench, int type) {
    std::vector<BenchRecord> out;
    for (const BenchRecord& r : bench.log().all({.kind = "actor", .id = type}))
        if (r.action != "recycled") out.push_back(r);
    return out;
}

using Changes = std::vector<std::pair<int, std::string>>;

// Steps the bench up to the time `until`, noting each new animation with the time after the step
// that showed it. The animation at the start is not listed, and one that comes and goes within a
// single step is missed.
Changes animations(ScriptBench& bench, const std::shared_ptr<Actor>& a, int until) {
    Changes seen;
    std::string last = a->getAnimation();
    while (bench.time() < until) {
        bench.step();
        if (a->getAnimation() != last) seen.emplace_back(bench.time(), last = a->getAnimation());
    }
    return seen;
}

// A seed whose first two draws of the dropper's wait are 4 and 8.
std::uint64_t fourThenEight() {
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        // Each candidate is seeded afresh, as the draws made for the one before have moved the
        // generator on. The second draw is made only when the first gave 4, so the pair is always
        // the first two of its seed.
        fw::Random::seed(seed);
        const int a = ScriptValues::randomInt(4, 8);
        if (a == 4 && ScriptValues::randomInt(4, 8) == 8) return seed;
    }
    // The search starts at 1, which leaves 0 free to mean that no seed was found.
    return 0;
}

// With waits of 4 and 8 the wind-up shows at 4000, the drop comes 490 later and the rest 190 after
// that, at 4680. The second wait runs from there: 4680 + 7990 = 12670, and its drop is at 13160.
// Delays started inside another timer come 10 short of the round figure. The run ends at 13200,
// before the second return to "1".
TEST(Dropper, WaitsWindsUpDropsAndRestsOnItsOwnChain) {
    const std::uint64_t seed = fourThenEight();
    ASSERT_NE(seed, 0u);
    ScriptBench bench({.game = &game(), .scene = rockfall_test::DROPPER_SCENE, .physicsMode = 1, .seed = seed});
    auto dropper = placed(60);
    ASSERT_TRUE(dropper);
    const Changes seen = animations(bench, dropper, 13200);
    EXPECT_EQ(seen, (Changes{{4000, "2"}, {4680, "1"}, {12670, "2"}}));
    const auto drops = made(bench, 685);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].time, 4490);
    EXPECT_DOUBLE_EQ(drops[0].x, 100);
    // The drop starts 7 below the dropper's own y of 50, at the same x. It goes on the back layer
    // although the dropper stands on the front one.
    EXPECT_DOUBLE_EQ(drops[0].y, 57);
    EXPECT_EQ(drops[0].layer, BACK_ID);
    EXPECT_EQ(drops[1].time, 13160);
}

TEST(Dropper, ARecycledDropperDropsNoMore) {
    const std::uint64_t seed = fourThenEight();
    ScriptBench bench({.game = &game(), .scene = rockfall_test::DROPPER_SCENE, .physicsMode = 1, .seed = seed});
    // 4200 lies between the wind-up at 4000 and the drop due at 4490, so a timer is pending when
    // the dropper is recycled. The long run after it also covers the time of the second drop.
    bench.run(4200);
    ScriptActors::recycleActor(placed(60));
    bench.run(20000);
    EXPECT_TRUE(made(bench, 685).empty());
}

TEST(Dropper, ADropTouchingAnythingBecomesOneSplashCentredOverIt) {
    enum class With { Tile, Player, Drop, TwoReports };
    for (With with : {With::Tile, With::Player, With::Drop, With::TwoReports}) {
        SCOPED_TRACE(static_cast<int>(with));
        ScriptBench bench({.game = &game(), .scene = rockfall_test::DROPPER_SCENE, .physicsMode = 1});
        bench.step();
        // With the dropper gone, the drops and splashes counted below come from this test's own
        // actors.
        ScriptActors::recycleActor(placed(60));
        auto drop = make(685, 100, 60);
        ASSERT_TRUE(drop);
        bench.log().clear();
        switch (with) {
        case With::Tile: touchTiles(drop); break;
        case With::Player: bench.collide(drop, bench.actorOfType(473), {.bottom = true}); break;
        // Both actors here are drops, and each leaves its own splash, hence the count of 2 below.
        case With::Drop: bench.collide(drop, make(685, 200, 60), {.left = true}); break;
        // Two reports arrive before the next step. The first already recycles the drop, and the
        // second must not add another splash.
        case With::TwoReports:
            touchTiles(drop);
            touchTiles(drop);
            break;
        }
        bench.step();
        const auto splashes = made(bench, 687);
        ASSERT_EQ(splashes.size(), with == With::Drop ? 2u : 1u) << bench.log().text();
        // When two drops met, the first splash is that of the drop at x 100. The figures: its
        // middle is 100 + 4 / 2 = 102, less half of 10 gives 97, and 60 - 4 gives 56.
        auto splash = bench.actorsOfType(687).front();
        // Centred on the 4-pixel drop, 10 pixels wide; 4 above its top.
        EXPECT_DOUBLE_EQ(splash->getX(false), 97);
        EXPECT_DOUBLE_EQ(splash->getY(false), 56);
        EXPECT_EQ(splashes[0].layer, FRONT_ID);
        EXPECT_TRUE(drop->recycled);
    }
}

// A shot and animation "2" come together, "1" follows 390 later and the next shot 1790 after that,
// a cycle of 2180: 2300, 4480, 6660.
TEST(Shooter, FiresAWalkerOnItsRhythmAndAFireFromOutsideAddsACycle) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::SHOOTER_SCENE, .physicsMode = 1});
    auto shooter = placed(70);
    ASSERT_TRUE(shooter);
    const Changes seen = animations(bench, shooter, 6700);
    EXPECT_EQ(seen, (Changes{{2300, "2"}, {2690, "1"}, {4480, "2"}, {4870, "1"}, {6660, "2"}}));
    std::vector<int> shots;
    for (const BenchRecord& r : bench.log().all({.kind = "sound", .action = "play", .id = 786, .channel = 3})) shots.push_back(r.time);
    EXPECT_EQ(shots, (std::vector<int>{2300, 4480, 6660}));
    const auto walkers = made(bench, 863);
    ASSERT_EQ(walkers.size(), 3u);
    // The walker starts 12 to the right of the shooter's x of 100, at the same y, and on the back
    // layer although the shooter is on the front one.
    EXPECT_DOUBLE_EQ(walkers[0].x, 112);
    EXPECT_DOUBLE_EQ(walkers[0].y, 40);
    EXPECT_EQ(walkers[0].layer, BACK_ID);

    bench.log().clear();
    const int at = bench.time();
    // The event fires at once, without a step, and starts a second chain beside the first, which
    // keeps its times of 8840 and 11020. The new chain's first cycle is 2190 because its opening
    // delay is not 10 short; the next is 2180 again, which gives at + 4370.
    shooter->shout("_customEvent_Fire", rt::Array::make());
    bench.run(5000);
    shots.clear();
    for (const BenchRecord& r : bench.log().all({.kind = "sound", .action = "play", .id = 786})) shots.push_back(r.time);
    // Its first timer is not started inside another's, so it runs whole.
    EXPECT_EQ(shots, (std::vector<int>{at, 8840, at + 2190, 11020, at + 4370}));
}

TEST(Walker, WalksRightTurnsOnSideReportsAndGoesBelowTheScene) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::SHOOTER_SCENE, .physicsMode = 1});
    ScriptActors::recycleActor(placed(70));
    auto walker = make(863, 100, 100);
    ASSERT_TRUE(walker);
    auto wall = bench.actorOfType(473);
    bench.step();
    const auto walking = [&](double x, const char* animation) {
        EXPECT_DOUBLE_EQ(walker->getXVelocity(), x);
        EXPECT_DOUBLE_EQ(walker->getYVelocity(), 6.3);
        EXPECT_EQ(ScriptBench::view(walker).animation, animation);
    };
    walking(6.3, "R");
    struct Report {
        Sides sides;
        double x;
        const char* animation;
    };
    // The order of the rows matters, as each report starts from the state the last one left.
    // Bottom alone keeps the walk to the left, and left with right together turns it to the right,
    // so left wins. The speeds differ by direction: 6.3 right, 6.5 left.
    const Report reports[] = {
        {{.right = true}, -6.5, "L"},          {{.bottom = true}, -6.5, "L"}, {{.left = true}, 6.3, "R"},
        {{.right = true}, -6.5, "L"},          {{.left = true, .right = true}, 6.3, "R"},
        {{.top = true, .bottom = true}, 6.3, "R"},
    };
    for (const Report& r : reports) {
        bench.collide(walker, wall, r.sides);
        bench.step();
        walking(r.x, r.animation);
    }

    // Held still for the step, so its update reads the place set here.
    walker->setVelocity(0, 0);
    walker->setY(300);
    bench.step();
    EXPECT_FALSE(walker->recycled) << "top at the scene height";
    walker->setVelocity(0, 0);
    // The limit is strict: at 300, the scene's height, the walker stays, and one pixel further it
    // goes.
    walker->setY(301);
    bench.step();
    EXPECT_TRUE(walker->recycled);
    // The next from the pool starts its own life walking right.
    auto next = make(863, 100, 100);
    // The pool hands back the very same object, so the recycled mark and the zero velocity of its
    // last life must be gone after one step.
    ASSERT_EQ(next, walker);
    bench.step();
    EXPECT_FALSE(next->recycled);
    EXPECT_DOUBLE_EQ(next->getXVelocity(), 6.3);
}

TEST(Blocks, APlayersSideContactPushesTheBlockAwayAtEveryReport) {
    struct Case {
        int block;
        Sides sides;
        bool player;
        double perReport;
    };
    // A touch on the left pushes to the right, which is positive, and left wins when both sides
    // are reported. Top or bottom alone, or a touch by another block, adds nothing.
    const Case cases[] = {
        {80, {.left = true}, true, 0.02},
        {80, {.right = true}, true, -0.02},
        {80, {.left = true, .right = true}, true, 0.02},
        {80, {.top = true}, true, 0},
        {80, {.left = true}, false, 0},
        {81, {.left = true}, true, 0.006},
        {81, {.right = true}, true, -0.006},
        {81, {.left = true, .right = true}, true, 0.006},
        {81, {.bottom = true}, true, 0},
        {81, {.left = true}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + (c.player ? " by the player" : " by a block"));
        ScriptBench bench({.game = &game(), .scene = rockfall_test::BLOCKS_SCENE, .physicsMode = 1});
        auto block = placed(c.block);
        ASSERT_TRUE(block);
        auto other = c.player ? bench.actorOfType(473) : placed(84);
        const double before = block->getXVelocity();
        bench.collide(block, other, c.sides);
        EXPECT_NEAR(block->getXVelocity() - before, c.perReport, 1e-12);
        // The second report comes without a step between and must add to the speed rather than set
        // it: block 80 touched on its left goes from 0.02 to 0.04.
        bench.collide(block, other, c.sides);
        EXPECT_NEAR(block->getXVelocity() - before, 2 * c.perReport, 1e-12);
    }
}

TEST(Blocks, TheLightBlockGoesUnderItsLayerAtInit) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::BLOCKS_SCENE, .physicsMode = 1});
    // Placed third on its layer, after the player and the heavy block.
    auto light = placed(81);
    ASSERT_TRUE(light);
    EXPECT_EQ(ScriptBench::view(light).layer, FRONT_ID);
    // Read before any step, so the move to the bottom of the layer must have been made while the
    // scene was loading.
    EXPECT_EQ(ScriptBench::view(light).indexInLayer, 0);
    EXPECT_GT(ScriptBench::view(placed(80)).indexInLayer, 0);
}

TEST(Blocks, TheLightBlockSetsAPieceFallingWhichGoesOnceBelowTheScene) {
    ScriptBench bench({.game = &game(), .scene = rockfall_test::BLOCKS_SCENE, .physicsMode = 1});
    auto light = placed(81);
    auto piece = placed(82);
    auto other = placed(83);
    ASSERT_TRUE(light && piece && other);
    // The player and the heavy block are tried on a second piece, so that the first is still
    // untouched when the light block meets it.
    bench.collide(bench.actorOfType(473), other, {.bottom = true});
    bench.collide(placed(80), other, {.bottom = true});
    EXPECT_DOUBLE_EQ(other->getYVelocity(), 0) << "only the light block breaks a piece";

    bench.collide(light, piece, {.bottom = true});
    EXPECT_DOUBLE_EQ(piece->getYVelocity(), 3);
    // Stopping the piece first shows that the second report sets the speed of 3 anew, rather than
    // the first one's speed lasting.
    piece->setYVelocity(0);
    bench.collide(light, piece, {.bottom = true});
    EXPECT_DOUBLE_EQ(piece->getYVelocity(), 3) << "again at every report";

    // Off screen it would not be updated; the camera does not follow here.
    piece->makeAlwaysSimulate();
    piece->setYVelocity(0);
    piece->setY(300);
    bench.step();
    EXPECT_FALSE(piece->recycled) << "top at the scene height";
    piece->setYVelocity(0);
    piece->setY(301);
    bench.step();
    EXPECT_TRUE(piece->recycled);
}

}  // namespace

namespace {

TEST(FallingActors, ASplashOrWalkerTypeTheContentLacksIsTracedAndTheChainGoesOn) {
    for (const std::string lost : {"687", "863"}) {
        SCOPED_TRACE("without " + lost);
        std::string json = rockfall_test::gameJson();
        const std::string key = R"({"id": )" + lost + R"(, "name": )";
        // Renumbers the type, 687 to 9687 for instance, so the content stays well formed but the
        // script's lookup by the old id finds nothing. The key is matched as text, with its
        // spacing, and replace() throws if it is not found.
        json.replace(json.find(key), key.size(), R"({"id": 9)" + lost + R"(, "name": )");
        testsupport::ContentFolder folder(json, true);
        if (lost == "687") {
            ScriptBench bench({.game = &folder, .scene = rockfall_test::DROPPER_SCENE, .physicsMode = 1});
            auto drop = make(685, 100, 60);
            ASSERT_TRUE(drop);
            // Cleared here so that the trace found below comes from this touch.
            bench.log().clear();
            touchTiles(drop);
            EXPECT_TRUE(drop->recycled) << "the drop goes without its splash";
            EXPECT_TRUE(bench.log().has({.kind = "trace"}));
        } else {
            ScriptBench bench({.game = &folder, .scene = rockfall_test::SHOOTER_SCENE, .physicsMode = 1});
            // Long enough for two shots. The second, at 4480, shows that the failure to make a
            // walker at 2300 did not break the timer chain.
            bench.run(4500);
            std::vector<int> shots;
            for (const BenchRecord& r : bench.log().all({.kind = "sound", .action = "play", .id = 786})) shots.push_back(r.time);
            EXPECT_EQ(shots, (std::vector<int>{2300, 4480}));
            EXPECT_TRUE(bench.log().has({.kind = "trace"}));
        }
    }
}

}  // namespace

}  // namespace falling_actors_test
