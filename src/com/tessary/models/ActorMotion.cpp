// How an actor moves and turns: speeds, forces and impulses, the angle,
// following another actor, and the tweens of position, angle, alpha and
// scale. In normal physics each reads or writes the body; in the other
// modes the actor's own fields, which its step moves it by.
#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/Array.h"
#include "runtime/Function.h"

#include <cfloat>
#include <cmath>

namespace com::tessary::models {

namespace {

constexpr double DEGREES = 57.29577951308402;
constexpr double RADIANS = 0.01745329251994278;

// Box2D works in floats and physical units, so pixel distances pass through here before they reach
// a body.
float phys(double pixels) { return static_cast<float>(Engine::toPhysicalUnits(pixels)); }

// Completion handlers hold the actor weakly: a tween the actor outlives
// keeps nothing alive.
rt::Dynamic completion(const std::shared_ptr<Actor>& actor, void (Actor::*handler)(), const char* name) {
    std::weak_ptr<Actor> weak = actor;
    return rt::Dynamic(rt::makeClosure(name, 0, [weak, handler](std::vector<rt::Dynamic>&) {
        // The lock keeps the actor alive while its handler runs. If the actor has already gone,
        // the tween ends without calling anything.
        if (auto a = weak.lock()) ((*a).*handler)();
        return rt::Dynamic();
    }));
}

fw::TweenOptions tweenOptions(const rt::Dynamic& easing, rt::Dynamic onComplete = {}) {
    fw::TweenOptions o;
    // A null easing means linear, so callers may pass an empty Dynamic.
    o.ease = easing.isNull() ? fw::Linear::easeNone() : easing;
    o.onComplete = std::move(onComplete);
    return o;
}

}  // namespace

// ---- speeds ----

double Actor::getXVelocity() const {
    // In normal physics the body is the only source of the speed: xSpeed is not consulted, and an
    // actor without a body reads as 0.
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) return body ? body->GetLinearVelocity().x : 0;
    return xSpeed;
}

double Actor::getYVelocity() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) return body ? body->GetLinearVelocity().y : 0;
    return ySpeed;
}

void Actor::setXVelocity(double v) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        xSpeed = v;
    } else if (body) {
        // Box2D takes both components at once, so the other axis is read back and passed in
        // unchanged. The body is woken because a sleeping one is left out of the simulation.
        body->SetLinearVelocity(b2Vec2(static_cast<float>(v), body->GetLinearVelocity().y));
        body->SetAwake(true);
    }
}

void Actor::setYVelocity(double v) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        ySpeed = v;
    } else if (body) {
        body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, static_cast<float>(v)));
        body->SetAwake(true);
    }
}

// The angle is in degrees: 90 with speed 5 gives about 0 on x and 5 on y. Each setter keeps the
// other axis, so the two calls together replace the whole velocity.
void Actor::setVelocity(double angle, double speed) {
    const double a = angle * RADIANS;
    setXVelocity(std::cos(a) * speed);
    setYVelocity(std::sin(a) * speed);
}

// Adds straight to the speed, so the body's mass plays no part, unlike push and applyImpulse in
// normal physics.
void Actor::accelerateX(double dv) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        xSpeed += dv;
    } else if (body) {
        const b2Vec2 v = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(v.x + static_cast<float>(dv), v.y));
        body->SetAwake(true);
    }
}

void Actor::accelerateY(double dv) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        ySpeed += dv;
    } else if (body) {
        const b2Vec2 v = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(v.x, v.y + static_cast<float>(dv)));
        body->SetAwake(true);
    }
}

void Actor::accelerate(double angle, double amount) {
    const double a = angle * RADIANS;
    accelerateX(std::cos(a) * amount);
    accelerateY(std::sin(a) * amount);
}

// Scales the caller's direction to length 1 in place and leaves a float copy in dummy, which the
// normal physics callers then multiply by the magnitude. (3, 4) becomes (0.6, 0.8). A zero
// direction is not divided, so it stays zero instead of turning into NaN.
void Actor::normalise(double& dirX, double& dirY) {
    const double length = std::sqrt(dirX * dirX + dirY * dirY);
    if (length >= DBL_MIN) {
        dirX /= length;
        dirY /= length;
    }
    dummy.Set(static_cast<float>(dirX), static_cast<float>(dirY));
}

void Actor::push(double dirX, double dirY, double magnitude) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        if (!body || (dirX == 0 && dirY == 0)) return;
        normalise(dirX, dirY);
        dummy *= static_cast<float>(magnitude);
        // Applied at the centre of mass, so the force moves the body without turning it. Its
        // effect on the velocity comes with the next world step and depends on the mass.
        body->ApplyForce(dummy, body->GetWorldCenter(), true);
        return;
    }
    normalise(dirX, dirY);
    // Without a body the push becomes a direct change of speed, a hundredth of the magnitude:
    // direction (3, 4) with magnitude 50 adds 0.3 to xSpeed and 0.4 to ySpeed.
    accelerateX(dirX * magnitude * 0.01);
    accelerateY(dirY * magnitude * 0.01);
}

void Actor::pushInDirection(double angle, double speed) {
    const double a = angle * RADIANS;
    push(std::cos(a), std::sin(a), speed);
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        if (!body || (dirX == 0 && dirY == 0)) return;
        normalise(dirX, dirY);
        dummy *= static_cast<float>(magnitude);
        // An impulse changes the velocity at once, by magnitude divided by mass, where push's
        // force acts over a step.
        body->ApplyLinearImpulse(dummy, body->GetWorldCenter(), true);
        return;
    }
    normalise(dirX, dirY);
    // No mass and no 0.01 factor here: direction (3, 4) with magnitude 10 adds 6 and 8.
    accelerateX(dirX * magnitude);
    accelerateY(dirY * magnitude);
}

void Actor::applyImpulseInDirection(double angle, double speed) {
    const double a = angle * RADIANS;
    applyImpulse(std::cos(a), std::sin(a), speed);
}

// ---- angle ----

double Actor::getAngle() const {
    // The result is in radians in every mode. Body angles already are, while realAngle is kept in
    // degrees and is converted.
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) return body ? body->GetAngle() : 0;
    return realAngle * RADIANS;
}

// Takes degrees unless inRadians is set, and converts to what the mode stores: 90 degrees becomes
// about 1.5708 on a body but stays 90 in realAngle. The body keeps its position.
void Actor::setAngle(double angle, bool inRadians) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        realAngle = inRadians ? angle * DEGREES : angle;
    } else if (body) {
        body->SetTransform(body->GetPosition(), static_cast<float>(inRadians ? angle : angle * RADIANS));
    }
    updateMatrix = true;
}

void Actor::rotate(double angle, bool inRadians) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        // The sum is not wrapped: 350 turned by 20 gives 370.
        realAngle += inRadians ? angle * DEGREES : angle;
    } else if (body) {
        body->SetTransform(body->GetPosition(), body->GetAngle() + static_cast<float>(inRadians ? angle : angle * RADIANS));
    }
}

double Actor::getAngularVelocity() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) return body ? body->GetAngularVelocity() : 0;
    return rSpeed * RADIANS;
}

void Actor::setAngularVelocity(double omega) {
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        // omega is in radians, as getAngularVelocity returns it, but rSpeed is held in degrees.
        rSpeed = omega * DEGREES;
    } else if (body) {
        body->SetAngularVelocity(static_cast<float>(omega));
        body->SetAwake(true);
    }
}

// ---- following ----

void Actor::follow(const ActorPtr& other) { followWithOffset(other, 0, 0); }

void Actor::followWithOffset(const ActorPtr& other, int dx, int dy) {
    if (!other) return;
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        // Both actors need a body in this mode; otherwise the follower stays where it is.
        if (!body || !other->body) return;
        const b2Vec2 centre = other->body->GetWorldCenter();
        body->SetTransform(b2Vec2(centre.x + phys(dx), centre.y + phys(dy)), body->GetAngle());
        return;
    }
    // moveActorBy takes a distance, so the target is turned into a difference from realX and
    // realY. With the other's centre at 100, dx 10 and realX 60, the actor moves by 50.
    moveActorBy(other->getXCenter() + dx - realX, other->getYCenter() + dy - realY, rt::Dynamic(), false);
}

// ---- tweens ----

void Actor::moveTo(double x, double y, double duration, const rt::Dynamic& easing) {
    // The tween runs on the tweenLoc proxy, not on the actor, so the proxy must first be set to
    // the current place; otherwise it would start from where an earlier tween left it. The
    // unrounded position avoids a jump of part of a pixel.
    tweenLoc->x = getX(false);
    tweenLoc->y = getY(false);
    // Counted first: a tween of 0 s completes inside the call.
    ++activePositionTweens;
    fw::Actuate::tween(tweenLoc, duration, fw::TweenProperties{{"x", x}, {"y", y}},
                       tweenOptions(easing, completion(me(), &Actor::onTweenPositionComplete, "onTweenPositionComplete")));
}

void Actor::moveBy(double dx, double dy, double duration, const rt::Dynamic& easing) {
    // The target is measured from where the actor is now, so a call made during another move adds
    // to the point reached, not to that move's goal.
    moveTo(getX(false) + dx, getY(false) + dy, duration, easing);
}

void Actor::spinTo(double angle, double duration, const rt::Dynamic& easing) {
    tweenAngle->angle = realAngle;
    // Counted before the tween starts, as in moveTo: a tween that completes inside the call clears
    // the count, and counting afterwards would leave it at 1.
    ++activeAngleTweens;
    fw::Actuate::tween(tweenAngle, duration, fw::TweenProperties{{"angle", angle}},
                       tweenOptions(easing, completion(me(), &Actor::onTweenAngleComplete, "onTweenAngleComplete")));
}

// The target may pass a full turn: from 350, a delta of 20 asks for 370, not 10.
void Actor::spinBy(double delta, double duration, const rt::Dynamic& easing) { spinTo(realAngle + delta, duration, easing); }

void Actor::fadeTo(double alpha, double duration, const rt::Dynamic& easing) {
    // Every recycle fades: one list serves every fade (the tween reads it
    // before any handler can fade again).
    static fw::TweenProperties alphaTo{{"alpha", 0.0}};
    alphaTo[0].second = alpha;
    // Most fades are linear (every recycle's): their options are made once.
    static const fw::TweenOptions linear = tweenOptions(fw::Linear::easeNone());
    // Compares object identity, so both a null easing and the shared linear easing object use the
    // ready-made options.
    if (easing.isNull() || (easing.isObject() && easing.objectValue() == fw::Linear::easeNone().objectValue())) {
        fw::Actuate::tween(me(), duration, alphaTo, linear);
    } else {
        fw::Actuate::tween(me(), duration, alphaTo, tweenOptions(easing));
    }
}

void Actor::growTo(double scaleX, double scaleY, double duration, const rt::Dynamic& easing) {
    // Tweens the actor's own scale fields, without a proxy, a counter or a completion handler.
    fw::Actuate::tween(me(), duration, fw::TweenProperties{{"realScaleX", scaleX}, {"realScaleY", scaleY}}, tweenOptions(easing));
}

void Actor::cancelTweens() {
    // Every tween of the actor and of its position and angle proxies, in one
    // walk: nothing is written and no handler runs.
    fw::Actuate::unload({this, tweenAngle.get(), tweenLoc.get()});
    // The completion handlers that normally clear these counts do not run for unloaded tweens, so
    // they are cleared here.
    activePositionTweens = 0;
    activeAngleTweens = 0;
}

void Actor::actuateUnloadForTarget(const rt::ObjectPtr& target) {
    if (target) fw::Actuate::unload(target);
}

void Actor::onTweenPositionComplete() {
    updateTweenProperties();
    // Set to 0, not counted down: after two moveTo calls the count is 2, and a single completion
    // clears it even if the other tween never reports.
    activePositionTweens = 0;
    // Recomputes the collision box corner from the final position. resetReal reads currOffset,
    // hence the check.
    if (currOffset) resetReal(realX, realY);
}

void Actor::onTweenAngleComplete() {
    updateTweenProperties();
    activeAngleTweens = 0;
}

}  // namespace com::tessary::models
