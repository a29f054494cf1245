// Particles that start with a random look and motion: the rising particle
// (drifting anew every 4 s, even disabled; gone once its top is more than
// 8 px above the scene), the confetti (gone once below the screen,
// never at the sides) and the dust puff (two places back, frame 0 or 1).

#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "support/ContentFolder.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace particles_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ContentFolder;
using testsupport::ScriptBench;

// Each id must match an "id" under "actorTypes" in the content below. A type that runs a script
// points to a behaviour numbered 20000 above it, so 828 uses 20828 and 1318 uses 21318; FILLER has
// none and stays where it is placed.
constexpr int RISING = 828, CONFETTI = 1318, DUST = 476, FILLER = 700;

// Built on the first call and kept until the program ends, so the benches can hold its address.
// Both frames of the Puff sprite last 100000, far beyond the single step its test runs, so the
// frame seen there is the one chosen at the start and not one reached by playing.
ContentFolder& game() {
    static ContentFolder folder(R"({
      "config": {"stageWidth": 320, "stageHeight": 180},
      "behaviors": [
        {"id": 20828, "name": "ActorEvents_828", "classname": "scripts.ActorEvents_828", "type": "actor", "attributes": [
          {"id": 1, "name": "_AnimNumber", "fullname": "Anim Number", "type": "number", "defaultValue": 0}]},
        {"id": 21318, "name": "ActorEvents_1318", "classname": "scripts.ActorEvents_1318", "type": "actor", "attributes": [
          {"id": 1, "name": "_Animation", "fullname": "Animation", "type": "number", "defaultValue": 0}]},
        {"id": 20476, "name": "ActorEvents_476", "classname": "scripts.ActorEvents_476", "type": "actor", "attributes": [
          {"id": 1, "name": "_RandomNumber", "fullname": "Random Number", "type": "number", "defaultValue": 0}]}],
      "sprites": [
        {"id": 2, "name": "Looks", "animations": [
          {"id": 0, "name": "0", "frameWidth": 16, "frameHeight": 16},
          {"id": 1, "name": "1", "frameWidth": 16, "frameHeight": 16},
          {"id": 2, "name": "2", "frameWidth": 16, "frameHeight": 16},
          {"id": 3, "name": "3", "frameWidth": 16, "frameHeight": 16}]},
        {"id": 3, "name": "Puff", "animations": [
          {"id": 0, "name": "1", "frameWidth": 4, "frameHeight": 4, "durations": [100000, 100000]}]}],
      "actorTypes": [
        {"id": 700, "name": "Filler", "sprite": 2, "ignoreGravity": true},
        {"id": 828, "name": "Rising", "sprite": 2, "ignoreGravity": true, "eventSnippetID": 20828},
        {"id": 1318, "name": "Confetti", "sprite": 2, "ignoreGravity": true, "eventSnippetID": 21318},
        {"id": 476, "name": "Dust", "sprite": 3, "ignoreGravity": true, "eventSnippetID": 20476}],
      "scenes": [
        {"id": 1, "width": 640, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 828, "layer": 0, "x": 100, "y": 100}, {"aid": 2, "type": 700, "layer": 0, "x": 10, "y": 10},
                    {"aid": 3, "type": 700, "layer": 0, "x": 20, "y": 10}]},
        {"id": 2, "width": 640, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 1318, "layer": 0, "x": 100, "y": 100}]},
        {"id": 3, "width": 640, "height": 180, "layers": [{"id": 0, "name": "Front", "order": 0}],
         "actors": [{"aid": 1, "type": 700, "layer": 0, "x": 10, "y": 10}, {"aid": 2, "type": 700, "layer": 0, "x": 20, "y": 10},
                    {"aid": 3, "type": 700, "layer": 0, "x": 30, "y": 10}, {"aid": 4, "type": 476, "layer": 0, "x": 40, "y": 10},
                    {"aid": 5, "type": 700, "layer": 0, "x": 50, "y": 10}, {"aid": 6, "type": 476, "layer": 0, "x": 60, "y": 10}]}]})");
    return folder;
}

// Still, its top at `y`.
void holdAt(Actor& a, double y) {
    // Both speeds are cleared along with the move, so a speed drawn at the start cannot carry the
    // actor off the tested height during the next step.
    a.setXVelocity(0);
    a.setYVelocity(0);
    a.setY(y);
}

// The rising particle is placed first in scene 1, which puts it at the back of the layer; ending
// above both fillers therefore needs a move by its own start.
TEST(RisingParticle, StartsOnTopWithARandomLookAndRiseAndDriftsEveryFourSeconds) {
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1, .seed = seed});
        bench.step();
        auto p = bench.actorOfType(RISING);
        ASSERT_TRUE(p);
        const auto v = ScriptBench::view(p);
        for (const auto& filler : bench.actorsOfType(FILLER))
            EXPECT_GT(v.indexInLayer, ScriptBench::view(filler).indexInLayer) << "on top of the two placed after it";
        // The sprite also has looks "0" and "3", so a draw outside 1 to 2 would show here. The
        // attribute and the animation name are compared because the one has to follow the other.
        const double look = p->getValue("ActorEvents_828", "_AnimNumber").toFloat();
        EXPECT_TRUE(look == 1 || look == 2);
        EXPECT_EQ(v.animation, look == 1 ? "1" : "2");
        // Negative is upwards, and the rise is one of two whole speeds. The sideways speed is only
        // held to a range of -2 to 2.
        EXPECT_TRUE(p->getYVelocity() == -1 || p->getYVelocity() == -2) << p->getYVelocity();
        EXPECT_GE(p->getXVelocity(), -2);
        EXPECT_LE(p->getXVelocity(), 2);

        // Disabled, it still drifts anew at 4 s, and stays above the top.
        p->disableBehavior("ActorEvents_828");
        holdAt(*p, 60);
        // 9 lies outside the range of -2 to 2 that a draw can give, so it serves as a marker:
        // still 9 means no new draw, 2 or less means one took place.
        p->setXVelocity(9);
        // With the first step of 10 ms this comes to about 3.91 s, just short of the 4 s drift;
        // the 200 ms run further down carries the clock past it.
        bench.run(3900);
        EXPECT_EQ(p->getXVelocity(), 9);
        bench.run(200);
        EXPECT_LE(std::abs(p->getXVelocity()), 2);
        holdAt(*p, -20);
        bench.step(2);
        EXPECT_TRUE(p->isAlive());
    }
}

// The limit applies to the rounded top, and a half rounds upwards: -8.5 becomes -8, which is not
// above the limit, so the particle stays, while -8.6 becomes -9 and it goes.
TEST(RisingParticle, GoesOnceItsRoundedTopIsMoreThanEightPixelsAboveTheScene) {
    struct Case {
        double top;
        bool stays;
    };
    // The 16 px particle is still on the screen, so it is updated, down to
    // a top at -15; above that nothing updates it and it stays.
    for (const Case& c : {Case{-8.5, true}, Case{-8.6, false}, Case{-7, true}, Case{-15, false}, Case{-40, true}}) {
        SCOPED_TRACE(c.top);
        // A new bench for each case, since a case may recycle the only rising particle in the
        // scene. No seed is given because the outcome hangs on the height set below, not on a
        // draw.
        ScriptBench bench({.game = &game(), .scene = 1, .physicsMode = 1});
        bench.step();
        auto p = bench.actorOfType(RISING);
        ASSERT_TRUE(p);
        // Standing still matters here: the drawn rise could otherwise lift a top of -8.5 over the
        // limit before the check.
        holdAt(*p, c.top);
        bench.step();
        EXPECT_EQ(p->isAlive(), c.stays);
        // Counting the recycled entries shows that the particle left through recycling, and once
        // only, where isAlive() alone would not tell.
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled", .id = RISING}).size(), c.stays ? 0u : 1u);
    }
}

TEST(Confetti, FallsKeptSimulatedAndGoesOnlyBelowTheScreen) {
    std::set<std::string> looks;
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        ScriptBench bench({.game = &game(), .scene = 2, .physicsMode = 1, .seed = seed});
        bench.step();
        auto c = bench.actorOfType(CONFETTI);
        ASSERT_TRUE(c);
        // The flag is what lets the last check work: a piece wholly below the screen must still be
        // updated to notice that it has left, unlike the rising particle, which is left alone once
        // off screen.
        EXPECT_TRUE(c->alwaysSimulates());
        EXPECT_GE(c->getYVelocity(), 6);
        EXPECT_LE(c->getYVelocity(), 10);
        EXPECT_LE(std::abs(c->getXVelocity()), 5);
        const double look = c->getValue("ActorEvents_1318", "_Animation").toFloat();
        // The number is cut to an int first because std::to_string on a double would give
        // "2.000000", which is no animation's name.
        EXPECT_EQ(ScriptBench::view(c).animation, std::to_string(static_cast<int>(look)));
        looks.insert(ScriptBench::view(c).animation);

        // Off at the sides and above: kept.
        for (double x : {-200.0, 900.0}) {
            // The two x values lie beyond either side of the 640 px scene, and a top at -100 puts
            // the 16 px piece wholly above it.
            c->setX(x);
            holdAt(*c, -100);
            bench.step();
            EXPECT_TRUE(c->isAlive()) << x;
        }
        // Brought back from 900, where the loop left it, so that only the height decides from here
        // on. The comparison is strict: with a 180 px stage, 180 stays and 181 goes.
        c->setX(100);
        holdAt(*c, 180);
        bench.step();
        EXPECT_TRUE(c->isAlive()) << "its top on the screen's bottom edge";
        holdAt(*c, 181);
        bench.step();
        EXPECT_FALSE(c->isAlive());
    }
    // The set is filled across the six seeds; a single entry would mean the same look came up for
    // each of them.
    EXPECT_GT(looks.size(), 1u) << "the look is drawn";
}

TEST(DustPuff, StandsTwoPlacesBackOnFrameZeroOrOne) {
    std::set<int> frames;
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        ScriptBench bench({.game = &game(), .scene = 3, .physicsMode = 1, .seed = seed});
        bench.step();
        auto puffs = bench.actorsOfType(DUST);
        ASSERT_EQ(puffs.size(), 2u);
        // Placed F F F D F D: the first puff starts at 3 and goes to 1, the
        // second starts at 5 and goes to 3.
        std::set<int> at;
        // The positions are gathered in a set because the order in which the bench lists the puffs
        // does not matter here.
        for (const auto& p : puffs) {
            at.insert(ScriptBench::view(p).indexInLayer);
            frames.insert(p->getCurrentFrame());
            EXPECT_LE(p->getCurrentFrame(), 1);
            EXPECT_EQ(p->getXVelocity(), 0) << "no motion of its own";
        }
        // The first move shifts only places 1 to 3, so the second puff still starts from 5, and
        // its own move to 3 leaves place 1 untouched.
        EXPECT_EQ(at, (std::set<int>{1, 3}));
    }
    // Twelve puffs over six seeds have to show both frames, so a fixed choice of either one fails.
    EXPECT_EQ(frames, (std::set<int>{0, 1}));
}

}  // namespace

}  // namespace particles_test
