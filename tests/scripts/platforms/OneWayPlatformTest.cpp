// The one-way platform: passable while the watched player's feet are below
// its top, solid from the step they reach it or while something touches
// its top; the player is chosen once, at init.

#include "PlatformGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace one_way_platform_test {

namespace {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;
using namespace platformtest;

const std::string ONE_WAY_BEHAVIOUR = "One Way Platform";
// These are the names of the platform sprite's two animations. Only "Solid" carries a collision
// shape, so the animation playing decides whether anything can stand on the platform.
const std::string SOLID = "Solid", PASS = "Pass Through";

// Ties a scene to its one-way platform and reads the behaviour's state by attribute name. The
// bench comes first among the members, since the constructor searches it for the platform.
struct OneWay {
    explicit OneWay(int sceneID, int platformType = ONE_WAY) : bench({.game = &platformGame(), .scene = sceneID}) {
        platform = bench.actorOfType(platformType);
        if (!platform) throw std::runtime_error("the scene lacks its one-way platform");
    }
    std::string animation() const { return platform->getAnimation(); }
    // Null when the attribute holds no actor, which the tests use to show that nobody is watched.
    std::shared_ptr<Actor> watched() const { return attribute("Player Actor").as<Actor>(); }
    rt::Dynamic attribute(const std::string& name) const { return platform->behaviors->getAttribute(ONE_WAY_BEHAVIOUR, name); }

    ScriptBench bench;
    std::shared_ptr<Actor> platform;
};

// The player starts with its feet on the floor at 164 and is thrown upwards at 18, through the
// platform whose top is at 100. Each step is checked against the position the feet have at the end
// of that step.
TEST(OneWayPlatform, APlayerJumpsThroughFromBelowAndLandsOnTop) {
    OneWay w(ONE_WAY_JUMP);
    auto player = w.bench.actorOfType(PLAYER);
    ASSERT_TRUE(player);
    ASSERT_EQ(w.watched(), player);
    w.bench.step(5);
    EXPECT_EQ(w.animation(), PASS);
    const double top = w.platform->getY();
    player->setYVelocity(-18);
    bool passed = false, turned = false;
    for (int i = 0; i < 150; ++i) {
        w.bench.step();
        const double feet = player->getY() + player->getHeight();
        if (!turned) {
            // Below the top it passes; the step the feet reach the top it
            // turns solid.
            ASSERT_EQ(w.animation(), top >= feet ? SOLID : PASS) << "step " << i << ", feet " << feet;
            passed = passed || w.animation() == PASS;
            turned = w.animation() == SOLID;
        } else {
            // Once turned, the feet are no longer compared. A landed player may rest a fraction
            // below the top, as the 1 pixel margin further down allows, and then it is the contact
            // that keeps the platform solid.
            ASSERT_EQ(w.animation(), SOLID) << "step " << i;
        }
    }
    // Both flags are needed: without them a platform that was solid from the start, or one that
    // never turned, could get through the loop.
    EXPECT_TRUE(passed);
    EXPECT_TRUE(turned);
    // Landed: standing on the top.
    EXPECT_NEAR(player->getY() + player->getHeight(), top, 1);
    EXPECT_NEAR(player->getYVelocity(), 0, 0.5);
}

TEST(OneWayPlatform, FeetLevelWithTheTopOrATopContactKeepItSolid) {
    OneWay w(ONE_WAY_TWO);
    auto players = w.bench.actorsOfType(PLAYER);
    ASSERT_EQ(players.size(), 2u);
    auto watched = w.watched();
    ASSERT_TRUE(watched);
    // The player that is not watched supplies the contacts, showing that anything on the top
    // counts and not just the watched player.
    auto other = watched == players[0] ? players[1] : players[0];
    const double top = w.platform->getY();
    struct Case {
        const char* name;
        double feetBelowTop;
        bool topContact;
        // A reference to SOLID or PASS, which live as long as the program. A row must not bind it
        // to a temporary string.
        const std::string& expected;
    };
    const Case cases[] = {{"above", -1, false, SOLID},
                          {"level", 0, false, SOLID},
                          {"one pixel below", 1, false, PASS},
                          {"one pixel below, standing on it", 1, true, SOLID},
                          {"far below, something on top", 100, true, SOLID},
                          {"far below, nothing on top", 100, false, PASS}};
    // All rows share one bench, so their order matters: "far below, nothing on top" follows a row
    // with a contact and proves that a contact lasts only for its own step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Beside the platform, so nothing really touches it.
        watched->setY(top + c.feetBelowTop - watched->getHeight());
        if (c.topContact) w.bench.collide(w.platform, other, {.top = true});
        w.bench.step();
        EXPECT_EQ(w.animation(), c.expected);
    }
}

// The block's underside lies exactly on the platform's top, 84 + 16 = 100, while the player's feet
// are far below at 300. Only the contact can keep the platform solid here.
TEST(OneWayPlatform, ABlockRestingOnTopKeepsItSolidWithThePlayerBelow) {
    OneWay w(ONE_WAY_BLOCK);
    auto block = w.bench.actorOfType(BLOCK);
    ASSERT_TRUE(block);
    const double blockY = block->getY();
    for (int i = 0; i < 100; ++i) {
        w.bench.step();
        ASSERT_EQ(w.animation(), SOLID) << "step " << i;
        // Each step's contact counted in that step.
        ASSERT_TRUE(w.attribute("Colliding?").toBool()) << "step " << i;
        // "Collided?" must be back to false after every step. If it stayed set, the platform would
        // remain solid after the block had left.
        ASSERT_FALSE(w.attribute("Collided?").toBool()) << "step " << i;
    }
    EXPECT_NEAR(block->getY(), blockY, 1);
}

TEST(OneWayPlatform, WithoutALivePlayerAtInitTheAnimationNeverChanges) {
    OneWay w(ONE_WAY_ALONE);
    const std::string first = w.animation();
    w.bench.step(5);
    EXPECT_EQ(w.animation(), first);
    EXPECT_FALSE(w.watched());
    // A player made later is not watched.
    auto late = ScriptActors::createActor(ScriptActors::getActorType(PLAYER), 200, 300, 0);
    ASSERT_TRUE(late);
    w.bench.step(5);
    EXPECT_EQ(w.animation(), first);
    EXPECT_FALSE(w.watched());
}

TEST(OneWayPlatform, OfTwoPlayersTheLastOfTheTypesListIsWatched) {
    OneWay w(ONE_WAY_TWO);
    auto list = ScriptActors::getActorsOfType(ScriptActors::getActorType(PLAYER));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 2);
    // Index 1 is the last of the two, so this fails if the choice ever falls on the first match.
    EXPECT_EQ(w.watched(), list->get(1).as<Actor>());
    // The last one is below the platform, the first above it.
    w.bench.step();
    // Derived from the watched player's position, so the expected animation follows from whoever
    // was chosen.
    EXPECT_EQ(w.animation(), w.watched()->getY() > w.platform->getY() ? PASS : SOLID);
}

TEST(OneWayPlatform, DisabledOrAfterItsPlayerIsRecycledTheAnimationStays) {
    OneWay w(ONE_WAY_TWO);
    auto watched = w.watched();
    ASSERT_TRUE(watched);
    const double top = w.platform->getY();
    watched->setY(top + 50);
    w.bench.step();
    ASSERT_EQ(w.animation(), PASS);

    w.platform->behaviors->disableBehavior(ONE_WAY_BEHAVIOUR);
    // Both reasons to turn solid are given at once, feet above the top and a contact on it, so a
    // behaviour that still ran would have to switch.
    watched->setY(top - 100);
    w.bench.collide(w.platform, watched, {.top = true});
    w.bench.step(3);
    EXPECT_EQ(w.animation(), PASS);
    // The contact was not recorded either: a disabled behaviour receives no collision that it
    // could act on once enabled again.
    EXPECT_FALSE(w.attribute("Collided?").toBool());

    w.platform->behaviors->enableBehavior(ONE_WAY_BEHAVIOUR);
    // Back below the top for one step, so the second half also starts from the passable animation
    // and a switch would show.
    watched->setY(top + 50);
    w.bench.step();
    ASSERT_EQ(w.animation(), PASS);
    w.bench.engine().recycleActor(watched);
    // The contact comes from the remaining player. Without its watched player the platform ignores
    // even something standing on it.
    w.bench.collide(w.platform, w.bench.actorOfType(PLAYER), {.top = true});
    w.bench.step(3);
    EXPECT_EQ(w.animation(), PASS);
}

// The scene has a player and a contact on the top, yet the unknown type reads as null, nobody is
// watched and the contact changes nothing.
TEST(OneWayPlatform, APlayerTypeThatNamesNoTypeNeverSwitches) {
    OneWay w(ONE_WAY_BAD, ONE_WAY_NO_TYPE);
    EXPECT_TRUE(w.attribute("Player Actor Type").isNull());
    EXPECT_FALSE(w.watched());
    const std::string first = w.animation();
    w.bench.collide(w.platform, w.bench.actorOfType(PLAYER), {.top = true});
    w.bench.step(5);
    EXPECT_EQ(w.animation(), first);
}

TEST(OneWayPlatform, APlayerTypeWrittenWithAnotherKindIsNull) {
    OneWay w(ONE_WAY_TWO);
    // A number is no actor type and a text is no actor. Each write is accepted without an error,
    // but the attribute reads null afterwards instead of holding the wrong kind.
    w.platform->behaviors->setAttribute(ONE_WAY_BEHAVIOUR, "_PlayerActorType", rt::Dynamic(473));
    EXPECT_TRUE(w.attribute("Player Actor Type").isNull());
    w.platform->behaviors->setAttribute(ONE_WAY_BEHAVIOUR, "_PlayerActor", rt::Dynamic("Player"));
    EXPECT_TRUE(w.attribute("Player Actor").isNull());
}

}  // namespace

}  // namespace one_way_platform_test
