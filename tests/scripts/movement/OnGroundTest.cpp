// Ground detection: which contacts make "On Ground?" for a step, and the
// dust a landing throws at the player's feet.

#include "KitGame.h"

#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace on_ground_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// Takes only the pack's attachment of behaviour 107, with the pack's values, so no walking,
// jumping or animation script can disturb what the test sees. With the default Nothing there is
// neither floor nor gravity, and a contact exists only when the test hands one over through
// touch().
KitSetup groundAlone(Ground ground = Ground::Nothing) {
    KitSetup s;
    for (auto& a : kit::packAttachments())
        if (a.id == 107) s.behaviours.push_back(a);
    s.ground = ground;
    return s;
}

// The first step (from 1) after which "On Ground?" is true; 0 if none in `limit`.
int stepsToLanding(KitBench& kit, int limit = 200) {
    // Steps before it looks, so a player already standing gives 1, and returns with the bench
    // still at the landing step. The dust test relies on that to read the landing time straight
    // afterwards. Callers have to treat 0 as a failure.
    for (int i = 1; i <= limit; ++i) {
        kit.step();
        if (kit.value("On Ground?") == rt::Dynamic(true)) return i;
    }
    return 0;
}

TEST(OnGround, ContactsThatCountAsGround) {
    struct Case {
        const char* what;
        KitBench::Contact contact;
        bool limitToTiles;
        bool onGround;
    };
    // The expected values fit a vertical normal rounded half up to one decimal, where any result
    // but 0 counts: 0.04 gives 0, 0.05 gives 0.1, -0.05 gives 0 and -0.06 gives -0.1. A ceiling at
    // -1 therefore counts as ground too. A contact from below needs no normal, one qualifying
    // point among several is enough, and a sensor is refused even from below.
    const Case cases[] = {
        {"from below, normal up", {.fromBottom = true, .normalsY = {1}}, false, true},
        {"from below, no points", {.fromBottom = true}, false, true},
        {"side, horizontal normal", {.normalsY = {0}}, false, false},
        {"ceiling", {.normalsY = {-1}}, false, true},
        {"slight normal 0.04", {.normalsY = {0.04}}, false, false},
        {"slight normal 0.04 from below", {.fromBottom = true, .normalsY = {0.04}}, false, true},
        {"normal 0.05 rounds up", {.normalsY = {0.05}}, false, true},
        {"normal -0.05 rounds to 0", {.normalsY = {-0.05}}, false, false},
        {"normal -0.06", {.normalsY = {-0.06}}, false, true},
        {"a later point qualifies", {.normalsY = {0, 0.01, 1}}, false, true},
        {"sensor from below", {.fromBottom = true, .sensor = true, .normalsY = {1}}, false, false},
        {"tiles only: an actor", {.fromBottom = true, .normalsY = {1}}, true, false},
        {"tiles only: a tile", {.fromBottom = true, .tile = true, .normalsY = {1}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitSetup s = groundAlone();
        s.changes = {{107, {{"Limit To Tiles?", c.limitToTiles}}}};
        KitBench kit(s);
        // Gives the value a definite false first, so a true after the touch can only come from
        // that contact.
        kit.step();
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(false));
        kit.touch(c.contact);
        kit.step();
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(c.onGround));
        // One step only: the next without contacts is in the air.
        kit.step();
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(false));
    }
}

TEST(OnGround, RestingOnTheFloorUntilThePlayerWalksOffTheLedge) {
    KitBench kit;
    kit.step(10);
    for (int i = 0; i < 30; ++i) {
        kit.step();
        ASSERT_EQ(kit.value("On Ground?"), rt::Dynamic(true)) << "step " << i;
    }
    // The floor ends at x 320; the body is 10 pixels wide from x + 3.
    kit.bench().press("Right");
    int steps = 0;
    // Runs while the left edge of the body, x + 3, is at 320 or less, so the value must still be
    // true with the body nearly all past the end: at x 316 it spans 319 to 329. The bound of 500
    // stops the loop if the player gets stuck, and the ASSERT_LT after it turns that into a
    // failure.
    while (kit.player()->getX(false) + 3 <= 320 && steps < 500) {
        ASSERT_EQ(kit.value("On Ground?"), rt::Dynamic(true)) << "at x " << kit.player()->getX(false);
        kit.step();
        ++steps;
    }
    ASSERT_LT(steps, 500);
    kit.step();
    EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(false)) << "at x " << kit.player()->getX(false);
}

TEST(OnGround, WhatTheFloorIsMadeOf) {
    struct Case {
        const char* what;
        Ground ground;
        nlohmann::json values;
        bool onGround;
    };
    const Case cases[] = {
        {"tiles", Ground::Tiles, {{"Limit To Tiles?", true}}, true},
        {"a platform", Ground::Platform, nlohmann::json::object(), true},
        {"a platform, tiles only", Ground::Platform, {{"Limit To Tiles?", true}}, false},
        {"a hazard", Ground::Hazard, nlohmann::json::object(), true},
        {"a hazard, its group excluded", Ground::Hazard, {{"Excluded Groups", {"[Group 5,Hazards]"}}}, false},
        {"a platform, hazards excluded", Ground::Platform, {{"Excluded Groups", {"[Group 5,Hazards]"}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitSetup s = groundAlone(c.ground);
        s.changes = {{107, c.values}};
        KitBench kit(s);
        kit.step(20);
        // The player rests on the slab or tiles in all the cases, also where "On Ground?" is
        // false. The height check thus shows that a false comes from the tile or group filter and
        // not from a fall.
        EXPECT_NEAR(kit.player()->getY(), 120, 1);
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(c.onGround));
    }
}

TEST(OnGround, NoExcludedGroupsListExcludesNothing) {
    KitBench kit(groundAlone(Ground::Hazard));
    // Written under the name "_ExcludedGroups" but read back as "Excluded Groups": the assertion
    // proves that the null reached the attribute, without which the step below would test the
    // pack's own list.
    kit.setAttribute("On Ground", "_ExcludedGroups", rt::Dynamic());
    ASSERT_TRUE(kit.attribute("On Ground", "Excluded Groups").isNull());
    kit.step(20);
    EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
}

TEST(OnGround, DisabledItKeepsTheLastValue) {
    KitBench kit(groundAlone());
    kit.touch({.fromBottom = true});
    kit.step();
    ASSERT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
    // With no new contact the next step would turn the value false. Disabling stops that update,
    // so true outlasts five steps.
    kit.player()->behaviors->disableBehavior("On Ground");
    kit.step(5);
    EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(true));
    // Contacts while disabled are not remembered either.
    kit.player()->behaviors->enableBehavior("On Ground");
    kit.step();
    EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(false));
}

struct Puff {
    double x, y, vx, vy;
    int layer;
};

// The puffs created so far, in order, with their speeds now.
std::vector<Puff> puffs(KitBench& kit) {
    std::vector<Puff> out;
    auto live = kit.bench().actorsOfType(476);
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    const auto made = kit.bench().log().all({.kind = "actor", .action = "created", .id = 476});
    // Record i is paired with the live puff at index i after the sort by ID. That needs IDs that
    // rise in order of creation and no puff gone yet. A record with no live actor at its index
    // keeps speeds of 0.
    for (std::size_t i = 0; i < made.size(); ++i) {
        Puff p{made[i].x, made[i].y, 0, 0, made[i].layer};
        if (i < live.size()) {
            p.vx = live[i]->getXVelocity();
            p.vy = live[i]->getYVelocity();
        }
        out.push_back(p);
    }
    return out;
}

TEST(OnGround, ALandingThrowsThreePuffsFiftyMillisecondsLater) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        KitSetup s;
        s.playerY = 60;
        KitBench kit(s);
        kit.step();
        kit.setValue("Facing Right?", right);
        const int landing = stepsToLanding(kit);
        // More than ten steps of 10 ms put the landing past the first 100 ms, in which a landing
        // throws no dust.
        ASSERT_GT(landing, 10);
        const int landedAt = kit.bench().time();
        // Four steps reach 40 ms and the fifth reaches 50, which pins the delay from both sides.
        kit.step(4);
        EXPECT_TRUE(kit.bench().log().hasNone({.kind = "actor", .action = "created", .id = 476}));
        kit.step();
        const auto made = kit.bench().log().all({.kind = "actor", .action = "created", .id = 476});
        ASSERT_EQ(made.size(), 3u) << kit.bench().log().text();
        for (const auto& r : made) EXPECT_EQ(r.time, landedAt + 50);
        const auto p = puffs(kit);
        // From the middle of the 16 pixel width the puffs sit 1 pixel left when facing right and 5
        // when facing left: x 32 gives 39 or 35. They are 2 pixels above the bottom edge, so y 120
        // gives 142. The player is read after the puffs were made, which works because it stands
        // still.
        const double x = kit.player()->getX() + 16 * 0.5 + (right ? -1 : -5);
        const double y = kit.player()->getY() + 24 - 2;
        // Indexed by the facing as a bool: row 0 is left, row 1 is right and its mirror image. The
        // order within a row is the order of creation.
        const double vx[2][3] = {{2, -2, -1}, {-2, 2, 1}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p[i].x, x);
            EXPECT_EQ(p[i].y, y);
            EXPECT_EQ(p[i].layer, 1);
            EXPECT_DOUBLE_EQ(p[i].vx, vx[right][i]);
            EXPECT_DOUBLE_EQ(p[i].vy, -1);
        }
    }
}

TEST(OnGround, NoDustInTheFirstHundredMillisecondsOrWhenAlreadyOffTheGround) {
    {
        SCOPED_TRACE("landing at the start");
        KitBench kit;
        ASSERT_GT(stepsToLanding(kit, 9), 0);
        kit.step(30);
        EXPECT_TRUE(kit.bench().log().hasNone({.kind = "actor", .id = 476}));
    }
    {
        SCOPED_TRACE("leaving within 50 ms");
        KitSetup s;
        s.playerY = 60;
        KitBench kit(s);
        ASSERT_GT(stepsToLanding(kit), 10);
        // Negative is upwards, so the player is already in the air when the puffs fall due at 50
        // ms. Twenty steps, 200 ms, run well past that moment.
        kit.player()->setYVelocity(-30);
        kit.step(20);
        EXPECT_EQ(kit.value("On Ground?"), rt::Dynamic(false));
        EXPECT_TRUE(kit.bench().log().hasNone({.kind = "actor", .id = 476}));
    }
}

TEST(OnGround, LandingAcrossTwoShapesThrowsTwoBursts) {
    KitSetup s;
    s.ground = Ground::TwoSlabs;
    s.playerX = 40;  // the body from 43 to 53, over the seam at 48
    s.playerY = 60;
    KitBench kit(s);
    ASSERT_GT(stepsToLanding(kit), 10);
    kit.step(5);
    // Each slab brings a contact of its own, and each contact a burst of three: 2 x 3 = 6. The
    // count of Dust messages below tells two bursts from a single larger one.
    EXPECT_EQ(kit.bench().log().all({.kind = "actor", .action = "created", .id = 476}).size(), 6u)
        << kit.bench().log().text();
    EXPECT_EQ(kit.bench().log().all({.kind = "message", .action = "say", .name = "_customEvent_Dust"}).size(), 2u);
}

}  // namespace

}  // namespace on_ground_test
