// Pushing detection and the dust trail: "Is Pushing?" after a side contact
// with a pushable block, and the puffs left behind along the ground.

#include "KitGame.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pushing_dust_test {

namespace {

using kit::Ground;
using kit::KitBench;
using kit::KitSetup;
using testsupport::Sides;

// The kit's truth test: the boolean true or the text "true".
bool pushing(KitBench& kit) {
    const rt::Dynamic v = kit.value("Is Pushing?");
    return v == rt::Dynamic(true) || v == rt::Dynamic("true");
}

// The block and the slab stand out of reach, so contacts with them come only from collide(). Ten
// steps settle the player on the floor. The check is an EXPECT because a gtest ASSERT returns void
// and cannot be used in a function that returns a value.
std::unique_ptr<KitBench> withBlocks() {
    KitSetup s = kit::wholeKit();
    s.blocks = true;
    auto kit = std::make_unique<KitBench>(s);
    kit->step(10);
    EXPECT_EQ(kit->value("On Ground?"), rt::Dynamic(true));
    return kit;
}

TEST(PushingDetection, ContactsThatSetAndClearIsPushing) {
    struct Case {
        const char* what;
        bool block;  // the pushable block, else a slab of another group
        rt::Dynamic onGround;
        Sides sides;
        rt::Dynamic before;
        bool after;
    };
    // With the block, a left or right side on the ground sets the value, and being off the ground
    // clears one that was set, with the text "false" read like the boolean. A top or bottom
    // contact sets nothing. The other group leaves the value as it was, which is why its cases
    // expect "before" again.
    const Case cases[] = {
        {"right side on the ground as text", true, "true", {.right = true}, rt::Dynamic(), true},
        {"left side on the ground", true, true, {.left = true}, false, true},
        {"right side in the air", true, false, {.right = true}, true, false},
        {"ground as the text false", true, "false", {.right = true}, true, false},
        {"top only, not set", true, true, {.top = true}, "yes", false},
        {"bottom only, not set", true, true, {.bottom = true}, rt::Dynamic(), false},
        // Already set: the pending reset stands, whatever the side.
        {"top only, already set", true, true, {.top = true}, true, true},
        {"already set as text", true, true, {.bottom = true}, "true", true},
        {"another group, on the ground", false, true, {.right = true}, false, false},
        {"another group, in the air", false, false, {.right = true}, true, true},
        {"another group, top only", false, true, {.top = true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kit = withBlocks();
        auto other = kit->bench().actorOfType(c.block ? 507 : 10);
        ASSERT_TRUE(other);
        kit->setValue("Is Pushing?", c.before);
        // Both values are written just before the contact and read without a step in between. A
        // step would let the kit's own ground detection overwrite the state the case asks for.
        kit->setValue("On Ground?", c.onGround);
        kit->bench().collide(kit->player(), other, c.sides);
        EXPECT_EQ(pushing(*kit), c.after);
    }
}

TEST(PushingDetection, ItLastsATenthOfASecondAndIsRaisedAgainByTheNextContact) {
    auto kit = withBlocks();
    auto block = kit->bench().actorOfType(507);
    kit->bench().press("Right");
    kit->step();
    kit->bench().collide(kit->player(), block, {.right = true});
    ASSERT_TRUE(pushing(*kit));
    kit->step();
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Push R");
    // Contacts again within the tenth of a second do not extend it.
    kit->step(4);
    kit->bench().collide(kit->player(), block, {.right = true});
    // Five steps have passed since the first contact: one for the animation check and four more.
    // The end at 10 is therefore 100 ms after the first contact; had the second one restarted the
    // time, it would come at 15.
    int steps = 5;
    while (pushing(*kit) && steps < 50) {
        kit->step();
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    // The animation is checked one step after the value drops, as it was one step after the value
    // rose.
    kit->step();
    EXPECT_EQ(testsupport::ScriptBench::view(kit->player()).animation, "Walk R");
    kit->bench().collide(kit->player(), block, {.right = true});
    EXPECT_TRUE(pushing(*kit));
}

// The trail, with the speed set before each step and slowdown kept out of
// the way ("Is Slope Sliding?"), so the dust sees the speed as set.
struct Trail {
    // Takes the setup by value, so the delay is added to a copy. It joins any change to behaviour
    // 224 that the test already made, as the null dust actor test needs.
    explicit Trail(double delay, KitSetup s = kit::wholeKit()) {
        s.changes.push_back({224, {{"Delay", delay}}});
        kit = std::make_unique<KitBench>(s);
        // On a floor, these steps place the landing in the opening 100 ms, when it throws no dust.
        // Landing puffs are also type 476, and puffs() would count them as part of the trail.
        kit->step(10);
        kit->setValue("Is Slope Sliding?", true);
        kit->bench().log().clear();
    }
    void run(double vx, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Set again before each step, so that whatever a step did to the speed does not carry
            // over into the next.
            kit->player()->setXVelocity(vx);
            kit->step();
        }
    }
    std::vector<testsupport::BenchRecord> puffs() const {
        return kit->bench().log().all({.kind = "actor", .action = "created", .id = 476});
    }
    std::unique_ptr<KitBench> kit;
};

TEST(CreateDust, APuffAtTheFeetBehindThePlayerOnTheBackLayer) {
    struct Case {
        const char* what;
        double vx;
        bool facingRight;
        int puffs;
    };
    // The speed must exceed 1 in either direction: 1.0 makes nothing, 1.01 makes a puff. The last
    // case moves right while facing left, which shows that the position follows the facing and not
    // the movement.
    const Case cases[] = {
        {"at 1.0", 1.0, true, 0},       {"at -1.0", -1.0, false, 0}, {"at 1.01 facing right", 1.01, true, 1},
        {"at -1.01 facing left", -1.01, false, 1}, {"at 5 facing left", 5, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Floating, standing by a contact: nothing rubs the speed off.
        KitSetup s = kit::wholeKit();
        s.ground = Ground::Nothing;
        Trail trail(0, s);
        auto& p = *trail.kit->player();
        trail.kit->setValue("Facing Right?", c.facingRight);
        p.setXVelocity(c.vx);
        trail.kit->touch({.fromBottom = true, .normalsY = {1}});
        trail.kit->step();
        // Facing right the puff sits 4 pixels left of the player's middle, facing left right on
        // it: x 32 and a width of 16 give 36 or 40. The values are taken before the next step, in
        // which the puff is made.
        const double x = p.getX() + p.getWidth() * 0.5 - (c.facingRight ? 4 : 0);
        const double y = p.getY() + p.getHeight() - 4;
        // Made in the next step's timer pass, where the player is now.
        p.setXVelocity(0);
        // A single step of 10 ms stays short of the 50 ms after which a landing throws its own
        // puffs, so the count holds the trail alone.
        trail.kit->step();
        const auto puffs = trail.puffs();
        ASSERT_EQ(static_cast<int>(puffs.size()), c.puffs);
        if (puffs.empty()) continue;
        EXPECT_DOUBLE_EQ(puffs[0].x, x);
        EXPECT_DOUBLE_EQ(puffs[0].y, y);
        EXPECT_EQ(puffs[0].layer, 2);
        auto made = std::dynamic_pointer_cast<com::tessary::models::Actor>(
            com::tessary::behavior::ScriptActors::getLastCreatedActor());
        ASSERT_TRUE(made);
        const double vy = made->getYVelocity();
        // The vertical speed varies from puff to puff among these three values, so one puff can
        // only be checked against the set.
        EXPECT_TRUE(vy == 0 || vy == -1 || vy == -2) << vy;
    }
}

TEST(CreateDust, TheDelaySpacesThePuffs) {
    struct Case {
        double delay;
        int spacing;  // steps; the delay in milliseconds is cut to an integer
    };
    // The wait ends on a whole step, so a part of a step counts as a full one: 25 ms takes 3 steps
    // and 12 ms takes 2. Content numbers are single precision, where 0.011 is a hair too small: it
    // is cut to 10 ms and takes 1 step. A delay of 0 still takes 1.
    for (const Case& c : {Case{0, 1}, Case{0.05, 5}, Case{0.025, 3}, Case{0.1, 10}, Case{0.012, 2}, Case{0.011, 1}}) {
        SCOPED_TRACE(c.delay);
        Trail trail(c.delay);
        trail.run(10, 60);
        const auto puffs = trail.puffs();
        // The longest delay just meets this: a wait begun in step 1 at 100 ms ends in steps 11,
        // 21, 31, 41 and 51 of the 60.
        ASSERT_GE(puffs.size(), 5u);
        for (std::size_t i = 1; i < puffs.size(); ++i) EXPECT_EQ(puffs[i].time - puffs[i - 1].time, c.spacing * 10);
    }
}

TEST(CreateDust, AllTheVerticalSpeedsComeUp) {
    Trail trail(0);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) {
        trail.run(10, 1);
        auto made = std::dynamic_pointer_cast<com::tessary::models::Actor>(
            com::tessary::behavior::ScriptActors::getLastCreatedActor());
        // The first step only starts the wait, so the last created actor may be missing or of
        // another type then.
        if (!made || made->getType()->ID != 476) continue;
        const int vy = static_cast<int>(std::lround(made->getYVelocity()));
        ASSERT_TRUE(vy >= -2 && vy <= 0) << vy;
        // Speeds 0, -1 and -2 go to indexes 0, 1 and 2; the range check above has to come first to
        // keep the index inside the vector.
        ++seen[-vy];
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST(CreateDust, NoneInTheAir) {
    KitSetup s = kit::wholeKit();
    s.ground = Ground::Nothing;
    Trail trail(0, s);
    // The speed is well above the limit of 1, so only the lack of ground contact can hold the dust
    // back.
    trail.run(10, 20);
    EXPECT_TRUE(trail.puffs().empty());
}

TEST(CreateDust, StopTraceLetsThePendingPuffComeAndNoOther) {
    Trail trail(0.05);
    trail.run(10, 1);
    EXPECT_EQ(trail.kit->attribute("Create Dust", "Creating Tracer"), rt::Dynamic(true));
    trail.kit->say("Create Dust", "_customEvent_StopTrace");
    // Thirty steps leave room for several puffs at 5 steps each, so a count of 1 shows that the
    // pending one did not start another wait.
    trail.run(10, 30);
    EXPECT_EQ(trail.puffs().size(), 1u);
    trail.kit->say("Create Dust", "_customEvent_Trace");
    // The new wait begins in the first of these steps and ends in the 6th and 11th, which adds two
    // puffs to the one before.
    trail.run(10, 12);
    EXPECT_EQ(trail.puffs().size(), 3u);
}

TEST(CreateDust, ANullDustActorMakesNoneAndTheTrailGoesOn) {
    KitSetup s = kit::wholeKit();
    s.changes.push_back({224, {{"Dust Actor", nullptr}}});
    Trail trail(0, s);
    trail.run(10, 20);
    EXPECT_TRUE(trail.kit->bench().log().hasNone({.kind = "actor", .action = "created"}));
    int traced = 0;
    for (const auto& r : trail.kit->bench().log().all({.kind = "trace"}))
        if (r.name.find("Tried to create actor with null or invalid type.") != std::string::npos) ++traced;
    // The first of the 20 steps only starts the wait, and the other 19 each try to make a puff. A
    // failed attempt therefore still starts the next wait.
    EXPECT_EQ(traced, 19);
    EXPECT_EQ(trail.kit->attribute("Create Dust", "Creating Tracer"), rt::Dynamic(true));
}

TEST(CreateDust, ARecycledPlayerWithAPuffPendingMakesNone) {
    Trail trail(0.05);
    trail.run(10, 1);
    // The puff is due 50 ms after the step above, so the player goes while the wait is running,
    // and the 20 steps carry on well beyond its end.
    trail.kit->bench().engine().recycleActor(trail.kit->player());
    trail.kit->step(20);
    EXPECT_TRUE(trail.puffs().empty());
}

}  // namespace

}  // namespace pushing_dust_test
