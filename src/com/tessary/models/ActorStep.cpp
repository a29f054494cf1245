// The actor's side of an engine step: its fixed order (mouse, rigid-body
// collision events, movement and animation, simple-physics collision
// events, update listeners, screen state, label), the movement itself, the
// tween follow-up at its end, and the screen tests and switches the
// engine's actor pass reads.
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/AngleHolder.h"
#include "runtime/Function.h"
#include "runtime/Listeners.h"
#include "runtime/Map.h"

#include <cmath>

namespace com::tessary::models {

namespace {

constexpr double DEGREES = 57.29577951308402;
constexpr double RADIANS = 0.01745329251994278;
// A group's key in the engine's listener maps.
constexpr int GROUP_KEY = 1000000;

float phys(double pixels) { return static_cast<float>(Engine::toPhysicalUnits(pixels)); }

// Traced as the engine's walks are, at the positions scripts know them by.
rt::PosRef enginePos(const char* method, int line) { return rt::PosRef{"Engine", line, "com.tessary.Engine", method}; }

// The step's rare walks, out of line: most actors have none, and their
// step then sets up no arguments. The argument keeps its type (the mouse
// state an integer, the elapsed time a float).
template <class Argument>
[[gnu::noinline]] void walkStepListeners(const rt::ArrayPtr& list, Argument argument) {
    rt::Listeners::walk(list, {argument}, enginePos("invokeListeners2", 4161));
}

// Whether `engine` is the running one, which then needs no share taken.
bool isRunning(const std::weak_ptr<Engine>& engine) {
    const std::shared_ptr<Engine>& running = Engine::engine;
    return running && !engine.owner_before(running) && !running.owner_before(engine);
}

[[gnu::noinline]] void showLabelAlpha(const rt::ObjectPtr& label, double alpha) {
    if (auto setAlpha = label->getFieldByName("setAlpha").asFunction()) setAlpha->call({alpha});
}

}  // namespace

bool Actor::listenedInEngine(const rt::MapPtr& lists) const {
    // Most scenes have no such listeners: skip the two hashed look-ups.
    if (!lists || lists->size() == 0) return false;
    if (type && lists->exists(type->ID)) return true;
    return lists->exists(groupID + GROUP_KEY);
}

void Actor::innerUpdate(double elapsed, bool manual) {
    if (paused || isCamera || dying || dead || destroyed) return;
    if (manual && (isHUD || alwaysSimulate)) return;
    // Every actor asks every step, and the running engine is nearly always
    // its own: its maps are read without taking a share of it.
    auto engineListens = [this](rt::MapPtr Engine::*lists) {
        if (isRunning(engine)) {
            const rt::MapPtr& map = (*Engine::engine).*lists;
            return map && map->size() > 0 && listenedInEngine(map);
        }
        const auto owner = engine.lock();
        return owner && listenedInEngine((*owner).*lists);
    };
    if (mouseOverListeners && !mouseOverListeners->empty()) {
        updateMouseState();
        walkStepListeners(mouseOverListeners, mouseState);
    }

    const bool collisionEvents = collisionListenerCount > 0 || engineListens(&Engine::collisionListeners);
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && collisionEvents) handleCollisions();

    internalUpdate(elapsed, true);

    // A listener may have destroyed the actor; its lists are gone then.
    if (physicsMode == PhysicsMode::SIMPLE_PHYSICS && collisionEvents && !destroyed) handleCollisionsSimple();

    if (physicsMode != PhysicsMode::MINIMAL_PHYSICS && whenUpdatedListeners && !whenUpdatedListeners->empty())
        walkStepListeners(whenUpdatedListeners, elapsed);

    if (!destroyed && (positionListenerCount > 0 || engineListens(&Engine::typeGroupPositionListeners)))
        checkScreenState();

    if (label) showLabelAlpha(label, get_alpha());
}

void Actor::update(double elapsed) { innerUpdate(elapsed, true); }

void Actor::internalUpdate(double elapsed, bool animate) {
    if (paused) return;
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
        if (physicsMode == PhysicsMode::SIMPLE_PHYSICS && !ignoreGravity && !isHUD) {
            auto fall = [&](const Engine& owner) {
                xSpeed += owner.gravityX * elapsed * 0.001;
                ySpeed += owner.gravityY * elapsed * 0.001;
            };
            if (isRunning(engine)) fall(*Engine::engine);
            else if (auto owner = engine.lock()) fall(*owner);
        }
        if (xSpeed != 0 || ySpeed != 0) moveBySpeed(elapsed);
        if (rSpeed != 0) realAngle += rSpeed * elapsed * 0.001;
        if (fixedRotation) {
            realAngle = 0;
            rSpeed = 0;
        }
    } else if (body) {
        realX = body->GetPosition().x * Engine::physicsScale;
        realY = body->GetPosition().y * Engine::physicsScale;
        resetReal(realX, realY);
        realAngle = body->GetAngle() * DEGREES;
    }
    if (realX != lastX || realY != lastY || realAngle != lastAngle || lastScale->x != realScaleX || lastScale->y != realScaleY)
        updateMatrix = true;
    lastX = realX;
    lastY = realY;
    lastAngle = realAngle;
    lastScale->x = realScaleX;
    lastScale->y = realScaleY;
    if (animate && currAnimation) currAnimation->update(elapsed);
    // Every actor every step: without a running move or turn, nor a body
    // to scale, there is nothing to follow.
    if (activePositionTweens > 0 || activeAngleTweens > 0 || (autoScale && physicsMode == PhysicsMode::NORMAL_PHYSICS))
        Actor::updateTweenProperties();
}

void Actor::updateTweenProperties() {
    const bool normal = physicsMode == PhysicsMode::NORMAL_PHYSICS;
    if (autoScale && normal && body && bodyDef && bodyDef->def.type != b2_staticBody &&
        (bodyScale->x != realScaleX || bodyScale->y != realScaleY) && realScaleX != 0 && realScaleY != 0) {
        scaleBody(realScaleX, realScaleY);
    }
    if (!tweenLoc || !tweenAngle) return;

    if (activePositionTweens > 0 && activeAngleTweens > 0) {
        if (normal) {
            realX = tweenLoc->x;
            realY = tweenLoc->y;
            realAngle = tweenAngle->angle;
            if (body)
                body->SetTransform(b2Vec2(phys(realX + halfWidth() + currOffset->x), phys(realY + halfHeight() + currOffset->y)),
                                   static_cast<float>(realAngle * RADIANS));
        } else {
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), rt::Dynamic(groupsToCollideWith), false);
            setAngle(tweenAngle->angle, false);
        }
        updateMatrix = true;
        return;
    }
    if (activePositionTweens > 0) {
        if (normal) {
            setX(tweenLoc->x);
            setY(tweenLoc->y);
        } else {
            // Unlike setX, a tween collides with the actor's groups.
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), rt::Dynamic(groupsToCollideWith), false);
            updateMatrix = true;
        }
    }
    if (activeAngleTweens > 0) setAngle(tweenAngle->angle, false);
}

bool Actor::isOnScreen() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body && !body->IsEnabled()) return false;
    const double cx = Engine::cameraX / Engine::SCALE;
    const double cy = Engine::cameraY / Engine::SCALE;
    const double x = getX(true);
    const double y = getY(true);
    return x + cacheWidth >= cx - Engine::paddingLeft && y + cacheHeight >= cy - Engine::paddingTop &&
           x < cx + Engine::screenWidth + Engine::paddingRight && y < cy + Engine::screenHeight + Engine::paddingBottom;
}

bool Actor::isInScene() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body && !body->IsEnabled()) return false;
    const double x = getX(true);
    const double y = getY(true);
    return x + cacheWidth >= 0 && y + cacheHeight >= 0 && x < Engine::sceneWidth && y < Engine::sceneHeight;
}

void Actor::checkScreenState() {
    const bool onScreen = isOnScreen();
    const bool inScene = onScreen || isInScene();
    const bool enteredScreen = !lastScreenState && onScreen;
    const bool exitedScreen = lastScreenState && !onScreen;
    const bool enteredScene = !lastSceneState && inScene;
    const bool exitedScene = lastSceneState && !inScene;

    if (positionListeners && !positionListeners->empty())
        rt::Listeners::walk(positionListeners, {enteredScreen, exitedScreen, enteredScene, exitedScene},
                            enginePos("invokeListeners5", 4242));
    if (auto owner = engine.lock(); owner && owner->typeGroupPositionListeners) {
        const rt::MapPtr& lists = owner->typeGroupPositionListeners;
        const rt::Dynamic me(this->me());
        const rt::PosRef pos = enginePos("invokeListeners6", 4269);
        if (auto ofGroup = lists->get(groupID + GROUP_KEY).asArray())
            rt::Listeners::walk(ofGroup, {me, enteredScreen, exitedScreen, enteredScene, exitedScene}, pos);
        if (type)
            if (auto ofType = lists->get(type->ID).asArray())
                rt::Listeners::walk(ofType, {me, enteredScreen, exitedScreen, enteredScene, exitedScene}, pos);
    }
    lastScreenState = onScreen;
    lastSceneState = inScene;
}

void Actor::makeAlwaysSimulate(bool alterBody) {
    if (alwaysSimulate) return;
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && alterBody && body) {
        setBodyAlwaysActive(true);
        body->SetEnabled(true);
    }
    alwaysSimulate = true;
}

void Actor::makeSometimesSimulate(bool alterBody) {
    if (!alwaysSimulate) return;
    // Our world switches no body off for leaving the screen, so none would
    // come back on: the body only loses its always-active mark.
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && alterBody && body) setBodyAlwaysActive(false);
    alwaysSimulate = false;
}

}  // namespace com::tessary::models
