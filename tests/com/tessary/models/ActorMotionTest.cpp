// Moving and turning an actor in each physics mode (the body in normal
// physics, the actor's own fields otherwise), following, and the tweens of
// position, angle, alpha and scale on a hand-driven tween clock.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "framework/tween/Quad.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "support/engine/ActorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace actor_motion_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;

// Degrees per radian. The rows multiply a radian argument by it, because realAngle and rSpeed are
// read back in degrees.
constexpr double DEG = 57.29577951308402;
constexpr double PI = std::numbers::pi;

// The tween library on a clock the test moves, in seconds.
struct TweenClock {
    // The reset drops tweens left by an earlier test before this clock takes over. The closure
    // captures this, so the object must stay where it is for as long as the clock is installed.
    TweenClock() {
        fw::Actuate::reset();
        fw::Actuate::setClock([this] { return now; });
    }
    // Tweens go first, then the clock closure, which would otherwise still point at a destroyed
    // object.
    ~TweenClock() {
        fw::Actuate::reset();
        fw::Actuate::setClock(nullptr);
    }
    // Time moves before the update, so the tweens are evaluated at the new time. No actor step
    // runs here; a test that needs one calls internalUpdate itself.
    void advance(double seconds) {
        now += seconds;
        fw::Actuate::update();
    }
    double now = 0;
};

// Members are destroyed in reverse order, so the clock drops its tweens while the rig and its
// engine still exist. Keep clock declared after rig.
class ActorMotionTest : public ::testing::Test {
protected:
    ActorMotionTest() {
        rig.makeWorld();
        // With no gravity, a speed read after an operation comes from that operation alone.
        rig.harness.engine->gravityX = rig.harness.engine->gravityY = 0;
    }

    // An actor without a body definition. Its 20 by 20 sprite puts the centre 10 from the top-left
    // corner, which the position tests rely on.
    std::shared_ptr<Actor> simple(int mode = PhysicsMode::SIMPLE_PHYSICS) {
        Actor::Args a;
        a.physicsMode = mode;
        a.sprite = testsupport::ActorRig::sprite({testsupport::ActorRig::animation(1, "idle", 20, 20)});
        return rig.make(a);
    }
    // Mass 1: an impulse is the change of speed.
    std::shared_ptr<Actor> rigid() {
        // physicsMode is left at its default, which is the mode that gives the actor a Box2D body.
        Actor::Args a;
        a.bodyDef.emplace();
        a.bodyDef->def.type = b2_dynamicBody;
        a.bodyDef->mass = 1;
        a.bodyDef->aMass = 1;
        return rig.make(a);
    }

    testsupport::ActorRig rig;
    TweenClock clock;
};

// One operation with the field values it must leave on a fresh actor. Speeds are per axis;
// realAngle and rSpeed are in degrees.
struct Row {
    const char* what;
    std::function<void(Actor&)> op;
    // What the actor's own fields read afterwards, outside normal physics.
    double xSpeed, ySpeed, realAngle, rSpeed;
};

TEST_F(ActorMotionTest, OperationsOutsideNormalPhysicsWriteTheActorsFields) {
    // A push is normalised and scaled by a hundredth: (3, 4) has length 5, so a force of 100 gives
    // 100 * 0.01 * (0.6, 0.8) = (0.6, 0.8). An impulse is normalised too but taken whole, so 50
    // stays 50. Directions are in degrees, with 90 along positive y. A zero direction has no
    // length to divide by and must leave the speeds at 0.
    const Row rows[] = {
        {"push(1, 0, 50)", [](Actor& a) { a.push(1, 0, 50); }, 0.5, 0, 0, 0},
        {"applyImpulse(1, 0, 50)", [](Actor& a) { a.applyImpulse(1, 0, 50); }, 50, 0, 0, 0},
        {"push with no direction", [](Actor& a) { a.push(0, 0, 50); }, 0, 0, 0, 0},
        {"applyImpulse with no direction", [](Actor& a) { a.applyImpulse(0, 0, 50); }, 0, 0, 0, 0},
        {"push normalises", [](Actor& a) { a.push(3, 4, 100); }, 0.6, 0.8, 0, 0},
        {"pushInDirection(90, 100)", [](Actor& a) { a.pushInDirection(90, 100); }, 0, 1, 0, 0},
        {"applyImpulseInDirection(180, 2)", [](Actor& a) { a.applyImpulseInDirection(180, 2); }, -2, 0, 0, 0},
        {"setVelocity(90, 2)", [](Actor& a) { a.setVelocity(90, 2); }, 0, 2, 0, 0},
        {"accelerate twice", [](Actor& a) { a.accelerate(0, 3), a.accelerate(0, 1); }, 4, 0, 0, 0},
        {"accelerateY", [](Actor& a) { a.accelerateY(-2); }, 0, -2, 0, 0},
        {"rotate(1.5) in radians", [](Actor& a) { a.rotate(1.5); }, 0, 0, 1.5 * DEG, 0},
        {"rotate(90, false) in degrees", [](Actor& a) { a.rotate(90, false); }, 0, 0, 90, 0},
        {"setAngle in radians", [](Actor& a) { a.setAngle(PI / 2); }, 0, 0, 90, 0},
        {"setAngularVelocity(1)", [](Actor& a) { a.setAngularVelocity(1); }, 0, 0, 0, DEG},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new actor for each row, since speeds and angles add up: "accelerate twice" expects 3 +
        // 1 = 4 from a start at rest.
        auto actor = simple();
        row.op(*actor);
        EXPECT_NEAR(actor->xSpeed, row.xSpeed, 1e-12);
        EXPECT_NEAR(actor->ySpeed, row.ySpeed, 1e-12);
        EXPECT_NEAR(actor->realAngle, row.realAngle, 1e-9);
        EXPECT_NEAR(actor->rSpeed, row.rSpeed, 1e-9);
        EXPECT_NEAR(actor->getXVelocity(), row.xSpeed, 1e-12);
        // getAngle answers in radians while the field holds degrees, hence the division.
        EXPECT_NEAR(actor->getAngle(), row.realAngle / DEG, 1e-9);
    }
}

// Like Row, but the expectations are floats in Box2D's own units: radians for the angle and
// radians per second for the turning speed.
struct BodyRow {
    const char* what;
    std::function<void(Actor&)> op;
    // The body afterwards: speed, angle (radians), turning speed.
    float vx, vy, angle, omega;
};

TEST_F(ActorMotionTest, TheSameOperationsInNormalPhysicsWriteTheBody) {
    const BodyRow rows[] = {
        {"setXVelocity", [](Actor& a) { a.setXVelocity(3); }, 3, 0, 0, 0},
        {"applyImpulse(1, 0, 50)", [](Actor& a) { a.applyImpulse(1, 0, 50); }, 50, 0, 0, 0},
        {"applyImpulse with no direction", [](Actor& a) { a.applyImpulse(0, 0, 50); }, 0, 0, 0, 0},
        {"setVelocity(90, 2)", [](Actor& a) { a.setVelocity(90, 2); }, 0, 2, 0, 0},
        {"accelerate twice", [](Actor& a) { a.accelerateX(1), a.accelerateX(2); }, 3, 0, 0, 0},
        {"rotate(1.5) in radians", [](Actor& a) { a.rotate(1.5); }, 0, 0, 1.5f, 0},
        {"rotate(90, false) in degrees", [](Actor& a) { a.rotate(90, false); }, 0, 0, static_cast<float>(PI / 2), 0},
        {"setAngle in degrees", [](Actor& a) { a.setAngle(180, false); }, 0, 0, static_cast<float>(PI), 0},
        {"setAngularVelocity", [](Actor& a) { a.setAngularVelocity(2); }, 0, 0, 0, 2},
    };
    for (const BodyRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto actor = rigid();
        // An assertion that ends the test, because the lines below dereference the body.
        ASSERT_NE(actor->body, nullptr);
        row.op(*actor);
        // No world step has run, so these operations must change the body immediately. With mass 1
        // an impulse of 50 reads as a speed of 50. The tolerance allows for single precision.
        EXPECT_NEAR(actor->body->GetLinearVelocity().x, row.vx, 1e-5);
        EXPECT_NEAR(actor->body->GetLinearVelocity().y, row.vy, 1e-5);
        EXPECT_NEAR(actor->body->GetAngle(), row.angle, 1e-5);
        EXPECT_NEAR(actor->body->GetAngularVelocity(), row.omega, 1e-5);
        EXPECT_NEAR(actor->getXVelocity(), row.vx, 1e-5);
        EXPECT_NEAR(actor->getAngularVelocity(), row.omega, 1e-5);
        // The actor's own fields are not the truth here.
        EXPECT_EQ(actor->xSpeed, 0);
        EXPECT_EQ(actor->rSpeed, 0);
    }
}

// Unlike an impulse, a Box2D force is accumulated and becomes speed when the world steps, so push
// is checked here and not in the table above.
TEST_F(ActorMotionTest, APushInNormalPhysicsIsAForceAtTheCentreAndNoDirectionDoesNothing) {
    auto pushed = rigid();
    auto still = rigid();
    pushed->push(1, 0, 50);
    still->push(0, 0, 50);
    rig.world->world().Step(0.1f, 3, 3);
    // F = 50 on a mass of 1 for 0.1 s.
    EXPECT_NEAR(pushed->body->GetLinearVelocity().x, 5, 1e-4);
    // A force off the centre of mass would also turn the body, so zero spin shows where it was
    // applied.
    EXPECT_NEAR(pushed->body->GetAngularVelocity(), 0, 1e-6);
    EXPECT_EQ(still->body->GetLinearVelocity().x, 0);
}

TEST_F(ActorMotionTest, GravitySwitchAndPhysicsSize) {
    auto actor = simple();
    actor->setIgnoreGravity(true);
    EXPECT_TRUE(actor->ignoresGravity());
    // The physics size is the 20 pixel sprite width divided by the engine's scale.
    EXPECT_DOUBLE_EQ(actor->getPhysicsWidth(), 20 / Engine::physicsScale);

    auto body = rigid();
    body->setIgnoreGravity(true);
    EXPECT_TRUE(body->ignoresGravity());
    // With a body, the switch has to reach Box2D: a gravity scale of 0 exempts this body and
    // leaves the world's gravity alone.
    EXPECT_EQ(body->body->GetGravityScale(), 0);
}

TEST_F(ActorMotionTest, SetXWithoutContinuousCollisionMovesByThePlainMove) {
    auto actor = simple();
    actor->continuousCollision = false;
    actor->setX(100);
    EXPECT_EQ(actor->getX(), 100);
    // getX reports the left edge but realX holds the centre: 100 plus half of the 20 pixel width.
    EXPECT_EQ(actor->realX, 110);
}

// The orbit's one teleport must end where its three steps would.
TEST_F(ActorMotionTest, TheCombinedPlacementsEndWhereSetXSetYAndSetAngleDo) {
    // Factories rather than actors, because each mode needs several untouched actors: one placed
    // in separate steps, one placed by the combined call, and one for the pair.
    const std::function<std::shared_ptr<Actor>()> makers[] = {
        [this] { return rigid(); },
        [this] { return simple(PhysicsMode::SIMPLE_PHYSICS); },
        [this] { return simple(PhysicsMode::MINIMAL_PHYSICS); },
    };
    for (const auto& make : makers) {
        auto apart = make();
        auto together = make();
        SCOPED_TRACE(apart->physicsMode);
        apart->setX(37.25);
        apart->setY(-12.5);
        apart->setAngle(0.75, true);
        together->setXThenYThenAngle(37.25, -12.5, 0.75);
        EXPECT_DOUBLE_EQ(together->getX(), apart->getX());
        EXPECT_DOUBLE_EQ(together->getY(), apart->getY());
        EXPECT_DOUBLE_EQ(together->getAngle(), apart->getAngle());
        // The combined call must also leave the same redraw flag as the separate setters, or the
        // drawn matrix could lag behind the position.
        EXPECT_EQ(together->updateMatrix, apart->updateMatrix);

        auto pair = make();
        pair->setXThenY(5, 6);
        EXPECT_DOUBLE_EQ(pair->getX(), 5);
        EXPECT_DOUBLE_EQ(pair->getY(), 6);
    }
}

TEST_F(ActorMotionTest, FollowingTakesTheOthersCentreAndANullActorChangesNothing) {
    auto leader = simple();
    leader->setXY(200, 100);
    auto follower = simple();
    follower->setXY(5, 5);
    // Both calls must tolerate a null leader and leave the follower at (5, 5).
    follower->followWithOffset(nullptr, 0, 0);
    follower->follow(nullptr);
    EXPECT_EQ(follower->getX(), 5);
    EXPECT_EQ(follower->getY(), 5);
    follower->followWithOffset(leader, 3, -4);
    EXPECT_EQ(follower->getXCenter(), leader->getXCenter() + 3);
    EXPECT_EQ(follower->getYCenter(), leader->getYCenter() - 4);
    follower->follow(leader);
    EXPECT_EQ(follower->getXCenter(), leader->getXCenter());

    auto a = rigid();
    auto b = rigid();
    // The body is placed in world units while the offset is in pixels. At 10 pixels per unit, (10,
    // 20) becomes (1, 2), so b lands at (30 + 1, 40 + 2).
    a->body->SetTransform(b2Vec2(30, 40), 0);
    b->followWithOffset(a, 10, 20);
    EXPECT_NEAR(b->body->GetPosition().x, 31, 1e-5);
    EXPECT_NEAR(b->body->GetPosition().y, 42, 1e-5);
}

TEST_F(ActorMotionTest, APositionTweenReachesTheActorThroughItsStepAndItsCompletionZeroesTheCounter) {
    auto actor = simple();
    actor->setXY(0, 0);
    actor->moveTo(500, 500, 2);
    // The second call replaces the running tween yet still raises the counter, so the counter
    // records calls, not live tweens. That is why completion has to zero it instead of subtracting
    // one.
    actor->moveTo(100, 50, 1);
    EXPECT_EQ(actor->activePositionTweens, 2);
    clock.advance(0.5);
    // The tween moved only its point; the step applies it.
    EXPECT_EQ(actor->getX(), 0);
    // Half of the one-second tween from (0, 0) to (100, 50) has passed, so the step copies (50,
    // 25) from the tweened point to the actor.
    actor->internalUpdate(10, true);
    EXPECT_NEAR(actor->getX(false), 50, 1e-9);
    EXPECT_NEAR(actor->getY(false), 25, 1e-9);
    // No step follows this advance: the completion itself must write the final position to the
    // actor.
    clock.advance(0.5);
    EXPECT_EQ(actor->activePositionTweens, 0) << "one completion ends the count of both";
    EXPECT_EQ(actor->getX(), 100);
    EXPECT_EQ(actor->getY(), 50);
    // This goes past the end of the first, two-second tween. Had it survived, the actor would now
    // be at 500.
    clock.advance(2);
    EXPECT_EQ(actor->getX(), 100) << "the first tween was replaced";
}

// The clock is not advanced in this test, so the values must be applied inside the calls
// themselves, and the position counter must not be left raised.
TEST_F(ActorMotionTest, AZeroDurationAppliesAtOnce) {
    auto actor = simple();
    actor->growTo(2, 3, 0);
    EXPECT_EQ(actor->realScaleX, 2);
    EXPECT_EQ(actor->realScaleY, 3);
    actor->moveTo(40, 30, 0);
    EXPECT_EQ(actor->activePositionTweens, 0);
    EXPECT_EQ(actor->getX(), 40);
    actor->fadeTo(0.25, 0);
    EXPECT_DOUBLE_EQ(actor->get_alpha(), 0.25);
}

TEST_F(ActorMotionTest, SpinByTweensTheAngleFromTheCurrentOne) {
    auto actor = simple();
    // The angle is set behind the tween's back. spinBy must copy it into tweenAngle first, or the
    // turn would start from a stale value.
    actor->realAngle = 30;
    actor->spinBy(90, 1);
    EXPECT_EQ(actor->tweenAngle->angle, 30);
    EXPECT_EQ(actor->activeAngleTweens, 1);
    clock.advance(0.5);
    actor->internalUpdate(10, false);
    // Halfway through a linear turn of 90 from 30: 30 + 45 = 75.
    EXPECT_NEAR(actor->realAngle, 75, 1e-9);
    clock.advance(0.5);
    // The end is 30 + 90 = 120. As with position, completion writes it to the actor without a step
    // and clears the counter.
    EXPECT_EQ(actor->tweenAngle->angle, 120);
    EXPECT_EQ(actor->realAngle, 120);
    EXPECT_EQ(actor->activeAngleTweens, 0);
}

TEST_F(ActorMotionTest, PositionAndAngleTweensTogetherInNormalPhysicsSetTheBodyAtOnce) {
    auto actor = rigid();
    actor->moveTo(100, 0, 1);
    actor->spinTo(90, 1);
    // Both tweens complete in this one update. Neither completion may undo what the other wrote to
    // the shared body, and no internalUpdate is run to repair it.
    clock.advance(1);
    EXPECT_NEAR(actor->body->GetAngle(), PI / 2, 1e-5);
    // The tolerance is wider than for the angle because the position passes through the body's
    // single-precision world units and back to pixels.
    EXPECT_NEAR(actor->getX(false), 100, 1e-3);
    EXPECT_EQ(actor->activePositionTweens, 0);
    EXPECT_EQ(actor->activeAngleTweens, 0);
}

TEST_F(ActorMotionTest, CancellingStopsEveryTweenWithoutCompletingIt) {
    auto actor = simple();
    int completions = 0;
    // A completion counter on a separate alpha tween shows whether cancelling runs callbacks.
    fw::TweenOptions counted;
    counted.onComplete = rt::Dynamic(rt::makeClosure("c", 0, [&](std::vector<rt::Dynamic>&) {
        ++completions;
        return rt::Dynamic();
    }));
    // The tweens live on three targets: alpha and scale on the actor, position on tweenLoc, angle
    // on tweenAngle. Cancelling has to clear all three.
    fw::Actuate::tween(actor, 1, fw::TweenProperties{{"alpha", 0.0}}, counted);
    actor->moveTo(100, 100, 1);
    actor->spinTo(90, 1);
    actor->growTo(2, 2, 1);
    clock.advance(0.5);
    actor->cancelTweens();
    // Completions normally zero these counters, but cancelled tweens never complete, so
    // cancelTweens must do it itself.
    EXPECT_EQ(actor->activePositionTweens, 0);
    EXPECT_EQ(actor->activeAngleTweens, 0);
    EXPECT_EQ(fw::Actuate::tweenCount(actor), 0);
    EXPECT_EQ(fw::Actuate::tweenCount(actor->tweenLoc), 0);
    EXPECT_EQ(fw::Actuate::tweenCount(actor->tweenAngle), 0);
    const double scale = actor->realScaleX;
    // This passes the time when the tweens would have ended. The scale stays at its halfway value,
    // 1 + 0.5 * (2 - 1) = 1.5, and no callback runs.
    clock.advance(1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(actor->realScaleX, scale);
    EXPECT_NEAR(scale, 1.5, 1e-9);
}

// A fade of each easing (none given is linear), taken over mid-way by
// another fade, then ended by what a recycle does (its tweens cancelled,
// a short fade back to opaque), then the next life's fade: each step's
// alpha is the running fade's own, from where the last one left it.
TEST_F(ActorMotionTest, FadesTakenOverOrEndedByARecycleMidWay) {
    const rt::Dynamic squared(rt::makeFunction("squared", 1, [](std::vector<rt::Dynamic>& k) { return rt::Dynamic(k[0].toFloat() * k[0].toFloat()); }));
    const std::vector<std::pair<std::string, rt::Dynamic>> easings = {
        {"none given", rt::Dynamic()}, {"linear", fw::Linear::easeNone()}, {"quad", fw::Quad::easeOut()}, {"a script's", squared}};
    for (const auto& [name, easing] : easings) {
        SCOPED_TRACE(name);
        // The reference curve. A null easing must behave as linear, so it is compared against the
        // linear function.
        const rt::Dynamic& curve = easing.isNull() ? fw::Linear::easeNone() : easing;
        auto eased = [&](double k) { return curve.asFunction()->call({rt::Dynamic(k)}).toFloat(); };
        auto actor = simple();
        // The clock runs on from one easing to the next, so elapsed time is measured from here.
        // Subtracting clock readings also reproduces the rounding in the accumulated time, which
        // the near-exact comparisons need.
        double t0 = clock.now;
        actor->fadeTo(0, 0.4, easing);
        clock.advance(0.1);
        // A quarter of the fade has passed. Linear gives 1 - 0.25 = 0.75; the squared curve gives
        // 1 - 0.0625 = 0.9375.
        EXPECT_DOUBLE_EQ(actor->get_alpha(), 1 - eased((clock.now - t0) / 0.4));

        const double from = actor->get_alpha();
        t0 = clock.now;
        actor->fadeTo(0.5, 0.2);
        EXPECT_EQ(fw::Actuate::tweenCount(actor), 1) << "the older fade is taken over";
        clock.advance(0.1);
        // The new fade starts from the alpha reached, not from 1. In the linear case that is 0.75
        // + (0.5 - 0.75) * 0.5 = 0.625.
        EXPECT_DOUBLE_EQ(actor->get_alpha(), from + (0.5 - from) * ((clock.now - t0) / 0.2));

        actor->cancelTweens();
        actor->fadeTo(1, 0.01);
        clock.advance(0.02);
        EXPECT_EQ(actor->get_alpha(), 1);
        EXPECT_EQ(fw::Actuate::tweenCount(actor), 0);
        clock.advance(0.2);
        EXPECT_EQ(actor->get_alpha(), 1) << "no earlier fade writes again";

        t0 = clock.now;
        actor->fadeTo(0, 0.3, easing);
        clock.advance(0.15);
        EXPECT_DOUBLE_EQ(actor->get_alpha(), 1 - eased((clock.now - t0) / 0.3));
        clock.advance(0.15);
        // A small extra step: 0.15 added twice to the running clock may round to just short of 0.3
        // and leave the fade unfinished.
        clock.advance(0.01);
        EXPECT_EQ(actor->get_alpha(), 0);
        EXPECT_EQ(fw::Actuate::tweenCount(), 0);
    }
}

TEST_F(ActorMotionTest, ATweenKeepsNoDestroyedActorAlive) {
    std::weak_ptr<Actor> gone;
    {
        auto actor = simple();
        actor->moveTo(10, 10, 5);
        actor->spinTo(10, 5);
        // A weak reference, so the test does not itself keep the actor alive past the block.
        gone = actor;
    }
    // The position and angle tweens hold only their points and a weak completion.
    EXPECT_TRUE(gone.expired());
    // Both tweens pass their end after the actor is gone, so their completions must cope with an
    // expired actor.
    clock.advance(10);
}

TEST_F(ActorMotionTest, ByNameTheOptionalArgumentsTakeTheirDefaults) {
    auto actor = simple();
    const rt::ClassInfo* cls = actor->getClass();
    ASSERT_TRUE(cls);
    auto rotate = actor->getFieldByName("rotate").asFunction();
    ASSERT_TRUE(rotate);
    // The angle alone is passed. PI reads back as 180 degrees, so the omitted unit flag defaulted
    // to radians.
    rotate->call({PI});
    EXPECT_NEAR(actor->realAngle, 180, 1e-9);
    actor->getFieldByName("moveTo").asFunction()->call({10.0, 20.0});
    EXPECT_EQ(actor->activePositionTweens, 1);
    clock.advance(1);
    EXPECT_EQ(actor->getX(), 10) << "one second by default";
}

}  // namespace

}  // namespace actor_motion_test
