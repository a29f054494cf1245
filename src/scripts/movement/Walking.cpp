#include "scripts/generated/Design_178_178_Walking.h"

#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>

// Walking: the held direction key sets the facing and pushes the player up to
// its maximum speed (in the air too); on the ground it asks for the walking,
// pushing or idle animation and grips the floor while standing.

namespace scripts {

using com::tessary::behavior::ScriptInput;
using movement::MovementKit;
using support::ScriptHandler;

void Design_178_178_Walking::init() {
    if (auto self = MovementKit::actorOf(*this)) self->setActorValue("Facing Right?", true);
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_178_178_Walking::update>(*this, "Walking.update"));
}

rt::Dynamic Design_178_178_Walking::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    // A missing list disables nothing.
    if (_DisableStatuses) {
        for (int i = 0; i < _DisableStatuses->length(); ++i) {
            if (MovementKit::valueIsTrue(*self, _DisableStatuses->get(i).toString())) return rt::Dynamic();
        }
    }
    if (_PreventWalking) return rt::Dynamic();
    const bool right = ScriptInput::isKeyDown(_MoveRightKey);
    const bool left = ScriptInput::isKeyDown(_MoveLeftKey);
    const bool onGround = MovementKit::valueIsTrue(*self, "On Ground?");
    if (right != left) {
        self->setActorValue("Facing Right?", right);
        if (onGround) {
            const bool pushing = MovementKit::valueIsTrue(*self, "Is Pushing?");
            const std::string& push = right ? _PushRightAnimation : _PushLeftAnimation;
            const std::string& walk = right ? _WalkRightAnimation : _WalkLeftAnimation;
            MovementKit::requestAnimation(*self, pushing ? push : walk, _AnimationCategory, request_);
        }
        if (MovementKit::isTrue(_customBlock_AtMaxWalkingSpeed())) return rt::Dynamic();
        self->push(right ? 1 : -1, 0, _Acceleration);
        self->setFriction(0);
        return rt::Dynamic();
    }
    // Neither key or both: stand still on the ground, keep the facing.
    if (onGround) {
        MovementKit::requestAnimation(*self, MovementKit::facing(*self, _IdleRightAnimation, _IdleLeftAnimation), _AnimationCategory, request_);
        self->setFriction(2);
    }
    return rt::Dynamic();
}

rt::Dynamic Design_178_178_Walking::_customBlock_WalkAccel(const rt::Dynamic& acceleration) {
    _Acceleration = MovementKit::numberArgument(acceleration);
    return rt::Dynamic();
}

rt::Dynamic Design_178_178_Walking::_customBlock_MaxWalkSpeed(const rt::Dynamic& speed) {
    _MaxWalkingSpeed = MovementKit::numberArgument(speed);
    return rt::Dynamic();
}

rt::Dynamic Design_178_178_Walking::_customBlock_GetWalkAccel() { return _Acceleration; }

rt::Dynamic Design_178_178_Walking::_customBlock_GetMaxWalkSpeed() { return _MaxWalkingSpeed; }

rt::Dynamic Design_178_178_Walking::_customBlock_LimitSpeed(const rt::Dynamic& flag) {
    _LimitSpeed = MovementKit::flagArgument(flag);
    return rt::Dynamic();
}

rt::Dynamic Design_178_178_Walking::_customBlock_PreventWalk(const rt::Dynamic& flag) {
    _PreventWalking = MovementKit::flagArgument(flag);
    return rt::Dynamic();
}

rt::Dynamic Design_178_178_Walking::_customBlock_SlowToMax(const rt::Dynamic& factor) {
    auto self = MovementKit::actorOf(*this);
    if (self && std::abs(self->getXVelocity()) > _MaxWalkingSpeed) {
        self->setXVelocity(self->getXVelocity() * MovementKit::numberArgument(factor));
    }
    return rt::Dynamic();
}

// Only the speed in the facing direction counts; with "Limit Speed?" the
// speed is held at exactly the maximum.
rt::Dynamic Design_178_178_Walking::_customBlock_AtMaxWalkingSpeed() {
    auto self = MovementKit::actorOf(*this);
    if (!self) return false;
    const double vx = self->getXVelocity();
    if (MovementKit::valueIsTrue(*self, "Facing Right?")) {
        if (vx < _MaxWalkingSpeed) return false;
        if (_LimitSpeed) self->setXVelocity(_MaxWalkingSpeed);
        return true;
    }
    if (vx > -_MaxWalkingSpeed) return false;
    if (_LimitSpeed) self->setXVelocity(-_MaxWalkingSpeed);
    return true;
}

}  // namespace scripts
