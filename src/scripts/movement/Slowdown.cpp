#include "scripts/generated/Design_108_108_Slowdown.h"

#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

// Slowdown: the horizontal speed keeps a factor of itself per step: one on
// the ground, one in the air, one while ducking, one in the air while
// steering. On the ground with a direction key held only the speed above
// walking's maximum is braked, so a run's higher maximum lets it through.

namespace scripts {

using com::tessary::behavior::ScriptInput;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

const std::string WALKING = "Walking";
const std::string SLOW_TO_MAX = "_customBlock_SlowToMax";
const std::string SLOPE_SLIDING = "Is Slope Sliding?";

}  // namespace

void Design_108_108_Slowdown::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_108_108_Slowdown::update>(*this, "Slowdown.update"));
}

rt::Dynamic Design_108_108_Slowdown::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self || MovementKit::valueIsTrue(*self, SLOPE_SLIDING)) return rt::Dynamic();
    const bool ducking = MovementKit::valueIsTrue(*self, "Is Ducking?");
    const bool onGround = MovementKit::valueIsTrue(*self, "On Ground?");
    const double vx = self->getXVelocity();
    if (ducking && onGround) {
        self->setXVelocity(vx * _DuckingSlowdown);
        return rt::Dynamic();
    }
    const bool steering = ScriptInput::isKeyDown(_RightKey) || ScriptInput::isKeyDown(_LeftKey);
    if (!steering && !ducking) {
        self->setXVelocity(vx * (onGround ? _GroundSlowdown : _AirSlowdown));
        return rt::Dynamic();
    }
    if (!onGround) {
        self->setXVelocity(vx * _MovingAirSlowdown);
        return rt::Dynamic();
    }
    // The list is sent again while the factor is the same.
    if (!brake_ || brake_->length() != 1 || brake_->get(0) != rt::Dynamic(_MovingGroundSlowdown))
        brake_ = rt::Array::of({_MovingGroundSlowdown});
    self->say(WALKING, SLOW_TO_MAX, brake_);
    return rt::Dynamic();
}

}  // namespace scripts
