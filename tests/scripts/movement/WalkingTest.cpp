// Walking: the held key sets the facing and pushes up to the maximum speed,
// on the ground it asks for the walking, pushing or idle animation and
// grips the floor while standing; its blocks steer the speed.

#include "KitGame.h"

#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace walking_test {

namespace {

using kit::Attachment;
using kit::Ground;
using kit::KitBench;
using kit::KitSetup;

// Walking and the animation manager alone, floating: the test says
// whether the player stands on the ground.
KitSetup walkingAlone() {
    // Only the attachments with ids 178 and 169 are taken from the kit's list. Id 178 is the one
    // whose "Limit Speed?" the limit test below changes, so it must stay in this filter. No ground
    // and no other behaviour means that "On Ground?" and the other statuses keep what a test
    // writes into them.
    KitSetup s;
    for (auto& a : kit::packAttachments())
        if (a.id == 178 || a.id == 169) s.behaviours.push_back(a);
    s.ground = Ground::Nothing;
    return s;
}

// Runs the whole kit on its default ground for 100 steps and checks the recorded speeds
// afterwards, pair by pair, because a push shows up only in the following step.
TEST(Walking, HoldingRightWalksUpToTheMaximumAndNoFurther) {
    KitBench kit;
    kit.step(5);
    // The five settling steps may log requests of their own. Without this clear the check at the
    // end, that every request is "Walk R", would also see those.
    kit.bench().log().clear();
    kit.bench().press("Right");
    std::vector<double> speeds;
    for (int i = 0; i < 100; ++i) {
        kit.step();
        speeds.push_back(kit.player()->getXVelocity());
        // Every step below the maximum pushes, without friction.
        if (speeds.back() < 20) {
            EXPECT_EQ(kit.player()->getFriction(), 0) << "step " << i;
        }
    }
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(true));
    // At least 20, not exactly 20: the last push starts below the maximum and may carry the speed
    // a little past it.
    EXPECT_GE(speeds.back(), 20);
    bool reached = false;
    // The loop stops one short because each speed is compared with its successor, giving 99 pairs
    // out of 100 speeds. Below 20 the next speed must be higher; from 20 on it must stay within
    // 1e-4. The reached flag proves that the second branch ran at all.
    for (std::size_t i = 0; i + 1 < speeds.size(); ++i) {
        // A push in one step's update moves the body in the next.
        if (speeds[i] < 20) {
            EXPECT_GT(speeds[i + 1], speeds[i]) << "step " << i;
        } else {
            reached = true;
            EXPECT_NEAR(speeds[i + 1], speeds[i], 1e-4) << "step " << i << ": pushed at the maximum";
        }
    }
    EXPECT_TRUE(reached);
    const auto requests = kit.requests();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) EXPECT_EQ(r, std::make_pair(std::string("Walk R"), std::string("Walking")));
}

// Each row sets up one state, runs one step to see the decisions (facing, request, friction) and a
// second step to see the push. The expected push is therefore a change of speed between the two
// steps, not a speed.
TEST(Walking, KeysGroundAndStatusesDecideFacingAnimationFrictionAndPush) {
    struct Case {
        const char* what;
        bool right, left, onGround, facingRight;
        double vx;
        std::vector<std::pair<std::string, rt::Dynamic>> values;
        bool facingAfter;
        // With nullopt the step must make no request at all, which is stricter than not asking for
        // a walking animation.
        std::optional<std::string> request;
        double friction;  // 0.5: left alone
        int push;         // -1 left, 0 none, 1 right
    };
    // The rows also pin how statuses are read: the text "true" counts as true, while the number 1
    // and the text "false" do not. Both keys together act like no key: "Idle L" with friction 2 on
    // the ground, and nothing in the air. At the maximum the animation is still requested, but
    // neither friction nor speed is touched.
    const Case cases[] = {
        {"right from rest", true, false, true, false, 0, {}, true, "Walk R", 0, 1},
        {"right while moving left", true, false, true, false, -15, {}, true, "Walk R", 0, 1},
        {"right at the maximum", true, false, true, true, 25, {}, true, "Walk R", 0.5, 0},
        {"left at the maximum", false, true, true, false, -20, {}, false, "Walk L", 0.5, 0},
        {"left while pushing", false, true, true, true, 0, {{"Is Pushing?", true}}, false, "Push L", 0, -1},
        {"right, pushing as text", true, false, true, true, 0, {{"Is Pushing?", "true"}}, true, "Push R", 0, 1},
        {"right in the air", true, false, false, false, 0, {}, true, std::nullopt, 0, 1},
        {"both on the ground", true, true, true, false, 0, {}, false, "Idle L", 2, 0},
        {"both in the air", true, true, false, false, 5, {}, false, std::nullopt, 0.5, 0},
        {"neither on the ground", false, false, true, true, 0, {}, true, "Idle R", 2, 0},
        {"neither, ground as text", false, false, false, true, 0, {{"On Ground?", "true"}}, true, "Idle R", 2, 0},
        {"neither, ground as a number", false, false, false, true, 0, {{"On Ground?", 1}}, true, std::nullopt, 0.5, 0},
        {"ducking", true, false, true, false, 0, {{"Is Ducking?", "true"}}, false, std::nullopt, 0.5, 0},
        {"ducking as the text false", true, false, true, false, 0, {{"Is Ducking?", "false"}}, true, "Walk R", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each row, so keys held and values written by one row cannot leak into
        // the next.
        KitBench kit(walkingAlone());
        auto& p = *kit.player();
        kit.step();
        kit.setValue("On Ground?", c.onGround);
        kit.setValue("Facing Right?", c.facingRight);
        // Written after "On Ground?" and "Facing Right?" so that a row can replace them. "neither,
        // ground as text" first gets false from onGround and then the text "true" from here.
        for (const auto& [name, v] : c.values) kit.setValue(name, v);
        p.setXVelocity(c.vx);
        // 0.5 differs from both frictions that walking sets, 0 and 2, so finding it afterwards
        // proves that the step did not write the friction.
        p.setFriction(0.5);
        if (c.right) kit.bench().press("Right");
        if (c.left) kit.bench().press("Left");
        kit.bench().log().clear();
        kit.step();
        EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(c.facingAfter));
        const auto requests = kit.requests();
        if (c.request) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0], std::make_pair(*c.request, std::string("Walking")));
        } else {
            EXPECT_TRUE(requests.empty()) << kit.bench().log().text();
        }
        EXPECT_DOUBLE_EQ(p.getFriction(), c.friction);
        // The push asked for in the step above has not moved the body yet. For "right while moving
        // left" the speed is still -15 here and has risen by more than 0.1 after the next step.
        const double before = p.getXVelocity();
        EXPECT_NEAR(before, c.vx, 1e-4);
        kit.step();
        const double change = p.getXVelocity() - before;
        if (c.push > 0) {
            EXPECT_GT(change, 0.1);
        } else if (c.push < 0) {
            EXPECT_LT(change, -0.1);
        } else {
            EXPECT_NEAR(change, 0, 1e-4);
        }
    }
}

// Starts 3 above the maximum in each direction and expects exactly 20 or -20 after one step.
// Without the flag such a speed is left alone, as the 25 in the row "right at the maximum" shows.
TEST(Walking, LimitSpeedHoldsExactlyTheMaximumInTheFacingDirection) {
    for (double vx : {23.0, -23.0}) {
        SCOPED_TRACE(vx);
        KitSetup s = walkingAlone();
        // The change is part of the setup handed to the bench, so the flag is already on in the
        // first step.
        s.changes = {{178, {{"Limit Speed?", true}}}};
        KitBench kit(s);
        kit.step();
        kit.player()->setXVelocity(vx);
        kit.bench().press(vx > 0 ? "Right" : "Left");
        kit.step();
        EXPECT_DOUBLE_EQ(kit.player()->getXVelocity(), vx > 0 ? 20 : -20);
        EXPECT_EQ(kit.say("Walking", "_customBlock_AtMaxWalkingSpeed"), rt::Dynamic(true));
    }
}

TEST(Walking, BlocksSteerAccelerationSpeedAndWhetherItWalks) {
    KitBench kit(walkingAlone());
    kit.step();
    auto& p = *kit.player();
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetWalkAccel").toFloat(), 85);
    // The setter block returns null, so the new value has to be read back through its getter.
    EXPECT_TRUE(kit.say("Walking", "_customBlock_WalkAccel", {100}).isNull());
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetWalkAccel").toFloat(), 100);
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetMaxWalkSpeed").toFloat(), 20);

    // Only a speed above the maximum is slowed, once per call.
    p.setXVelocity(20);
    kit.say("Walking", "_customBlock_SlowToMax", {0.5});
    EXPECT_DOUBLE_EQ(p.getXVelocity(), 20);
    p.setXVelocity(30);
    kit.say("Walking", "_customBlock_SlowToMax", {0.5});
    // The factor multiplies the whole speed, not just the part above the maximum: 30 times 0.5 is
    // 15, which is below the maximum of 20 and is not raised back to it.
    EXPECT_DOUBLE_EQ(p.getXVelocity(), 15);
    p.setXVelocity(-30);
    kit.say("Walking", "_customBlock_SlowToMax", {0.5});
    EXPECT_DOUBLE_EQ(p.getXVelocity(), -15);
    p.setXVelocity(0);

    // Prevented: not even the facing follows the keys.
    kit.say("Walking", "_customBlock_PreventWalk", {true});
    // Facing left while Right is pressed makes a change visible: if walking ran, the facing would
    // flip to true.
    kit.setValue("Facing Right?", false);
    kit.bench().press("Right");
    kit.step(3);
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(false));
    EXPECT_DOUBLE_EQ(p.getXVelocity(), 0);
    kit.say("Walking", "_customBlock_PreventWalk", {false});
    // The first step sets the facing and pushes, and the second shows the push as speed. One step
    // would be too few for the last check.
    kit.step(2);
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(true));
    EXPECT_GT(p.getXVelocity(), 0);
}

TEST(Walking, BlockArgumentsTakeNullAsZeroAndFlagsByTheirIntegerPart) {
    struct Case {
        rt::Dynamic flag;
        bool set;
    };
    // The fraction is dropped before the test for zero: 0.5 becomes 0 and is false, -1.5 becomes
    // -1 and is true. Null counts as zero, hence false.
    const Case flags[] = {{rt::Dynamic(), false}, {true, true}, {false, false}, {0.5, false}, {2, true}, {-1.5, true}};
    KitBench kit(walkingAlone());
    for (const Case& c : flags) {
        SCOPED_TRACE(c.flag.toString());
        kit.say("Walking", "_customBlock_LimitSpeed", {c.flag});
        // The block's effect is read straight from the attribute as a real boolean, so no step is
        // needed between the call and the check.
        EXPECT_EQ(kit.attribute("Walking", "Limit Speed?"), rt::Dynamic(c.set));
        kit.say("Walking", "_customBlock_PreventWalk", {c.flag});
        EXPECT_EQ(kit.attribute("Walking", "Prevent Walking?"), rt::Dynamic(c.set));
    }
    kit.say("Walking", "_customBlock_MaxWalkSpeed", {rt::Dynamic()});
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetMaxWalkSpeed").toFloat(), 0);
    // A missing argument list is all nulls.
    kit.player()->say("Walking", "_customBlock_WalkAccel", nullptr);
    // The acceleration is 85 by default, so 0 shows that the call without arguments did write a
    // value.
    EXPECT_EQ(kit.say("Walking", "_customBlock_GetWalkAccel").toFloat(), 0);
}

TEST(Walking, NoDisableStatusesListWalksNormally) {
    KitBench kit(walkingAlone());
    kit.setAttribute("Walking", "_DisableStatuses", rt::Dynamic());
    // Writing goes by the underscored field name and reading by the display name. This assert
    // proves that both reach the same attribute and that the list is really gone; otherwise the
    // test would only repeat ordinary walking.
    ASSERT_TRUE(kit.attribute("Walking", "Disable Statuses").isNull());
    kit.setValue("Facing Right?", false);
    kit.bench().press("Right");
    kit.step(2);
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(true));
    EXPECT_GT(kit.player()->getXVelocity(), 0);
}

// No step is run, so the facing must already be set when the bench has been built.
TEST(Walking, StartsFacingRight) {
    KitBench kit(walkingAlone());
    EXPECT_EQ(kit.value("Facing Right?"), rt::Dynamic(true));
}

}  // namespace

}  // namespace walking_test
