// Riding: the player takes the velocity of the platform it stands on, both
// components, in the step of the contact, unless a movement control is
// held; other groups, other sides and dead platforms are not ridden. And
// Ride Rocks, which notices the rolling rock and changes nothing.

#include "PlatformGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "support/ProvingGrounds.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace ride_platforms_test {

namespace {

using com::tessary::models::Actor;
using testsupport::ScriptBench;
using namespace platformtest;

const std::string RIDE_BEHAVIOUR = "Ride Platforms";

struct Riding {
    explicit Riding(int sceneID, int platformType, std::optional<int> physicsMode = {},
                    const testsupport::ContentFolder& game = platformGame())
        : bench({.game = &game, .scene = sceneID, .physicsMode = physicsMode}) {
        player = bench.actorOfType(PLAYER);
        platform = bench.actorOfType(platformType);
        if (!player || !platform) throw std::runtime_error("the riding scene lacks its actors");
    }
    bool onPlatform() const { return attribute("On Platform?").toBool(); }
    rt::Dynamic attribute(const std::string& name) const { return player->behaviors->getAttribute(RIDE_BEHAVIOUR, name); }
    bool ridesExactly() const {
        return player->getXVelocity() == platform->getXVelocity() && player->getYVelocity() == platform->getYVelocity();
    }
    // Steps until the player stands on the platform; false if it never does.
    bool land(int steps = 10) {
        for (int i = 0; i < steps; ++i) {
            bench.step();
            if (onPlatform()) return true;
        }
        return false;
    }

    ScriptBench bench;
    std::shared_ptr<Actor> player;
    std::shared_ptr<Actor> platform;
};

TEST(RidePlatforms, TheRiderTakesThePlatformsVelocityFromTheStepOfTheContact) {
    Riding r(RIDE, RIDE_PLATFORM);
    ASSERT_TRUE(r.land());
    // The contact was taken up in the step it was reported: the rider's
    // collision listener ran before its update.
    EXPECT_FALSE(r.attribute("Hit Platform?").toBool());
    EXPECT_TRUE(r.ridesExactly());
    EXPECT_DOUBLE_EQ(r.player->getXVelocity(), 5);
    EXPECT_DOUBLE_EQ(r.player->getYVelocity(), -5);
    EXPECT_EQ(r.attribute("Platform Actor").as<Actor>(), r.platform);
    const double offset = r.player->getX(false) - r.platform->getX(false);
    for (int i = 0; i < 100; ++i) {
        r.bench.step();
        ASSERT_TRUE(r.onPlatform()) << "step " << i;
        ASSERT_TRUE(r.ridesExactly()) << "step " << i;
    }
    // It travelled with the platform.
    EXPECT_NEAR(r.player->getX(false) - r.platform->getX(false), offset, 0.5);
}

TEST(RidePlatforms, AHeldMovementControlSuspendsTheRide) {
    Riding r(RIDE, RIDE_PLATFORM);
    ASSERT_TRUE(r.land());
    for (const char* control : {"Right", "Left", "Up"}) {
        SCOPED_TRACE(control);
        r.bench.press(control);
        for (int i = 0; i < 3; ++i) {
            // Its own speed, backwards: the ride would make it 5.
            r.player->setXVelocity(-2);
            r.bench.step();
            EXPECT_LT(r.player->getXVelocity(), 0);
        }
        r.bench.release(control);
        r.bench.step();
        r.bench.step();
        EXPECT_TRUE(r.onPlatform());
        EXPECT_TRUE(r.ridesExactly());
    }
}

TEST(RidePlatforms, OnAPlatformAtRestTheRiderStandsStill) {
    Riding r(RIDE_REST, RESTING_PLATFORM);
    ASSERT_TRUE(r.land());
    for (int i = 0; i < 20; ++i) {
        r.player->setXVelocity(3);
        r.bench.step();
        ASSERT_EQ(r.player->getXVelocity(), 0);
        ASSERT_EQ(r.player->getYVelocity(), 0);
    }
}

TEST(RidePlatforms, APlatformOfAnotherGroupIsNeverRidden) {
    Riding r(RIDE_OTHER, OTHER_GROUP_PLATFORM);
    EXPECT_FALSE(r.land(60));
    EXPECT_TRUE(r.attribute("Platform Actor").isNull());
}

TEST(RidePlatforms, OnlyABottomContactRidesAndOneStepWithoutItEndsTheRide) {
    Riding r(RIDE_APART, RIDE_PLATFORM);
    struct Case {
        const char* name;
        testsupport::Sides sides;
        bool rides;
    };
    const Case cases[] = {{"left", {.left = true}, false},
                          {"right", {.right = true}, false},
                          {"top", {.top = true}, false},
                          {"bottom", {.bottom = true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.player->setXVelocity(0);
        r.player->setYVelocity(0);
        r.bench.collide(r.player, r.platform, c.sides);
        r.bench.step();
        EXPECT_EQ(r.onPlatform(), c.rides);
        EXPECT_EQ(r.ridesExactly(), c.rides);
    }
    // The step after, without a contact: not riding, and the platform is
    // still the one it left.
    r.player->setXVelocity(0);
    r.player->setYVelocity(0);
    r.bench.step();
    EXPECT_FALSE(r.onPlatform());
    EXPECT_EQ(r.player->getXVelocity(), 0);
    EXPECT_EQ(r.attribute("Platform Actor").as<Actor>(), r.platform);
}

TEST(RidePlatforms, ARecycledPlatformIsNotFollowed) {
    Riding r(RIDE_APART, RIDE_PLATFORM);
    r.bench.collide(r.player, r.platform, {.bottom = true});
    r.bench.engine().recycleActor(r.platform);
    r.bench.step();
    EXPECT_TRUE(r.onPlatform());
    EXPECT_EQ(r.player->getXVelocity(), 0);
    EXPECT_EQ(r.player->getYVelocity(), 0);
}

TEST(RidePlatforms, ADisabledRiderNeitherLandsNorRides) {
    Riding r(RIDE, RIDE_PLATFORM);
    r.player->behaviors->disableBehavior(RIDE_BEHAVIOUR);
    for (int i = 0; i < 20; ++i) {
        r.bench.step();
        ASSERT_FALSE(r.attribute("Hit Platform?").toBool());
        ASSERT_FALSE(r.onPlatform());
    }
}

TEST(RidePlatforms, AGroupWrittenAsATextIsNullAndRidesNothing) {
    Riding r(RIDE, RIDE_PLATFORM);
    r.player->behaviors->setAttribute(RIDE_BEHAVIOUR, "_PlatformActorGroup", rt::Dynamic("Platforms"));
    EXPECT_TRUE(r.attribute("Platform Actor Group").isNull());
    EXPECT_FALSE(r.land(30));
}

// In simple physics the rider's own fall onto the platform reports the
// contact every step, and the record names the platform's group (not the
// floor's, which the rider's shape met before).
TEST(RidePlatforms, InSimplePhysicsTheRiderRidesOnlyThePlatformsGroup) {
    constexpr int SIMPLE = 1;
    {
        Riding r(RIDE_REST, RESTING_PLATFORM, SIMPLE);
        ASSERT_TRUE(r.land(30));
        EXPECT_EQ(r.attribute("Platform Actor").as<Actor>(), r.platform);
        for (int i = 0; i < 20; ++i) {
            r.player->setXVelocity(3);
            r.bench.step();
            ASSERT_TRUE(r.onPlatform()) << "step " << i;
            ASSERT_EQ(r.player->getXVelocity(), 0) << "step " << i;
        }
    }
    Riding other(RIDE_OTHER, OTHER_GROUP_PLATFORM, SIMPLE);
    EXPECT_FALSE(other.land(60));
    EXPECT_TRUE(other.attribute("Platform Actor").isNull());
}

// The proving ground over the pack, in the pack's simple physics: the player
// starts on the horizontal platform (5301, smoothing on) and travels with
// it through a turn.
TEST(RidePlatforms, OnThePacksProvingGroundThePlayerTravelsWithThePlatformInSimplePhysics) {
    static std::unique_ptr<testsupport::ContentFolder> pack = testsupport::ProvingGrounds::build();
    constexpr int PROVING_PLATFORMS = 904, MOVING_PLATFORM = 5301;
    Riding r(PROVING_PLATFORMS, MOVING_PLATFORM, 1, *pack);
    ASSERT_TRUE(com::tessary::Engine::NO_PHYSICS);
    ASSERT_TRUE(r.land(30));
    const double offset = r.player->getX(false) - r.platform->getX(false);
    const double from = r.platform->getX(false);
    double least = from, most = from;
    for (int i = 0; i < 300; ++i) {
        r.bench.step();
        ASSERT_TRUE(r.onPlatform()) << "step " << i;
        ASSERT_NEAR(r.player->getX(false) - r.platform->getX(false), offset, 0.5) << "step " << i;
        least = std::min(least, r.platform->getX(false));
        most = std::max(most, r.platform->getX(false));
    }
    EXPECT_GT(most - least, 20) << "the platform moved";
    EXPECT_FALSE(r.player->recycled);
}

TEST(RideRocks, TouchingTheRockChangesNothing) {
    Riding r(RIDE_APART, RIDE_PLATFORM);
    auto rock = r.bench.actorOfType(ROCK);
    ASSERT_TRUE(rock);
    r.player->setXVelocity(1);
    r.player->setYVelocity(2);
    rock->setXVelocity(-1);
    for (const char* control : {"", "Left", "Right"}) {
        SCOPED_TRACE(control);
        if (*control) r.bench.press(control);
        const double px = r.player->getX(false), py = r.player->getY(false), rx = rock->getX(false), ry = rock->getY(false);
        r.bench.collide(r.player, rock, {.bottom = true});
        r.bench.collide(r.player, rock, {.left = true});
        EXPECT_DOUBLE_EQ(r.player->getXVelocity(), 1);
        EXPECT_DOUBLE_EQ(r.player->getYVelocity(), 2);
        EXPECT_DOUBLE_EQ(rock->getXVelocity(), -1);
        EXPECT_DOUBLE_EQ(r.player->getX(false), px);
        EXPECT_DOUBLE_EQ(r.player->getY(false), py);
        EXPECT_DOUBLE_EQ(rock->getX(false), rx);
        EXPECT_DOUBLE_EQ(rock->getY(false), ry);
        EXPECT_FALSE(r.attribute("Hit Platform?").toBool());
        if (*control) r.bench.release(control);
    }
    ASSERT_TRUE(r.player->behaviors->hasBehavior("Ride Rocks"));
}

}  // namespace

}  // namespace ride_platforms_test
