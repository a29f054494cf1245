#include "scripts/generated/Design_114_114_Falling.h"

#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>

// Falling: in the air the actor falls while it moves down, once it is more
// than a few pixels below where it last stood. "Is Falling?" is written in
// the air only; on the ground the falling animation is let go and the
// ground height kept.

namespace scripts {

using movement::MovementKit;
using support::ScriptHandler;

namespace {

// How far below the ground height a drop must go before it is a fall.
constexpr double FALL_MARGIN = 3;
const std::string WALL_SLIDING = "Is Wall Sliding?";

}  // namespace

void Design_114_114_Falling::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_114_114_Falling::update>(*this, "Falling.update"));
}

rt::Dynamic Design_114_114_Falling::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    if (MovementKit::valueIsTrue(*self, "On Ground?")) {
        MovementKit::clearCategory(*self, _AnimationCategory, clear_);
        _GroundY = self->getY();
        return rt::Dynamic();
    }
    _customEvent_CheckFalling();
    if (!_CanFall) MovementKit::clearCategory(*self, _AnimationCategory, clear_);
    if (_CanFall) {
        self->setActorValue("Is Falling?", true);
        MovementKit::requestAnimation(*self, MovementKit::facing(*self, _FallRightAnimation, _FallLeftAnimation),
                                      _AnimationCategory, request_);
    } else {
        self->setActorValue("Is Falling?", false);
    }
    // Only in the air: the first step of the next time in the air compares
    // with the last step of this one.
    _OldY = self->getY();
    return rt::Dynamic();
}

void Design_114_114_Falling::_customEvent_CheckFalling() {
    auto self = MovementKit::actorOf(*this);
    if (!self) return;
    const double y = self->getY();
    if (_OldY >= y) {
        _CanFall = false;
    } else if (MovementKit::valueIsTrue(*self, WALL_SLIDING)) {
        _CanFall = false;
    } else if (!_CanFall) {
        _CanFall = std::abs(_GroundY - y) > FALL_MARGIN;
    }
}

}  // namespace scripts
