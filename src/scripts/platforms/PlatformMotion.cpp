#include "scripts/generated/PlatformMotion.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>

// A platform that goes back and forth by velocity alone: a leg lasts
// "Period" (seconds in the content, milliseconds once init has run) and is
// counted in steps; each reversal flips the sign of "Speed". Smoothing
// ramps the speed over 100 steps at both ends of a leg whatever its length.
// A waiting platform starts at the first contact on its top.

namespace scripts {

using com::tessary::behavior::ScriptCamera;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

namespace {

// Steps of a ramp, and the factor one step adds or takes.
constexpr double RAMP = 100;

}  // namespace

void PlatformMotion::init() {
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->makeAlwaysSimulate();
    _Period = _Period * 1000.0;
    if (!_StartMovingWhenOnTop) start();
    addCollisionListener(actor, ScriptHandler::listener<&PlatformMotion::onTop>(*this, "PlatformMotion.onTop"));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&PlatformMotion::motion>(*this, "PlatformMotion.motion"));
}

void PlatformMotion::start() {
    if (!_ReverseStartingDirection) _Speed = -_Speed;
    _CurrentSpeed = _Speed;
    apply(_Speed);
}

// The axis code: 0 vertical, 1 horizontal, 2 one diagonal, anything else
// the other; the component an axis leaves out is not touched.
void PlatformMotion::apply(double v) {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return;
    if (_Direction == 0) {
        self->setYVelocity(v);
    } else if (_Direction == 1) {
        self->setXVelocity(v);
    } else if (_Direction == 2) {
        self->setXVelocity(v);
        self->setYVelocity(v);
    } else {
        self->setXVelocity(-v);
        self->setYVelocity(v);
    }
}

rt::Dynamic PlatformMotion::onTop(std::vector<rt::Dynamic>& args) {
    if (!_StartMovingWhenOnTop) return rt::Dynamic();
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    if (!event || !event->thisFromTop) return rt::Dynamic();
    start();
    _StartMovingWhenOnTop = false;
    return rt::Dynamic();
}

rt::Dynamic PlatformMotion::motion(std::vector<rt::Dynamic>&) {
    if (_StartMovingWhenOnTop) return rt::Dynamic();
    _ElapsedTime = _ElapsedTime + 1;
    const double leg = _Period / static_cast<double>(ScriptCamera::getStepSize());
    if (_ElapsedTime >= leg) {
        _ElapsedTime = 0;
        _Speed = -_Speed;
        _CurrentSpeed = _Speed;
        apply(_Speed);
        return rt::Dynamic();
    }
    if (!_ApplySmoothing) return rt::Dynamic();
    if (_ElapsedTime < leg - RAMP) {
        // Easing in; past the ramp the last factor holds.
        if (_ElapsedTime < RAMP) {
            _SlowdownSpeed = _ElapsedTime / RAMP;
            _CurrentSpeed = _SlowdownSpeed * _Speed;
        }
    } else {
        _SlowdownSpeed = std::fabs((_ElapsedTime - leg) / RAMP);
        _CurrentSpeed = _SlowdownSpeed * _Speed;
    }
    apply(_CurrentSpeed);
    return rt::Dynamic();
}

}  // namespace scripts
