#include "scripts/generated/Design_110_110_Running.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

#include <cmath>

// Running: a run starts on the ground with the run key; walking is given a
// higher acceleration and maximum, and after a while at the middle speed the
// full maximum. Walking keeps those values until the run key is let go,
// when it gets back what it had at the run start. Everything reaches walking
// through its blocks.

namespace scripts {

using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptInput;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

const std::string WALKING = "Walking";
const std::string WALK_ACCEL = "_customBlock_WalkAccel";
const std::string MAX_WALK_SPEED = "_customBlock_MaxWalkSpeed";
const std::string GET_WALK_ACCEL = "_customBlock_GetWalkAccel";
const std::string GET_MAX_WALK_SPEED = "_customBlock_GetMaxWalkSpeed";
// The category the running animations are asked for with, whatever
// "Animation Category" says (that one is what gets cleared).
const std::string RUNNING = "Running";

}  // namespace

void Design_110_110_Running::init() {
    _KeyReleased = true;
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_110_110_Running::update>(*this, "Running.update"));
}

// Each block keeps its last list and sends it again while the value is the
// same: between the two stages the full maximum goes out every step.
void Design_110_110_Running::tellWalking(const std::string& block, double value) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return;
    rt::ArrayPtr& sent = block == WALK_ACCEL ? accel_ : maxSpeed_;
    if (!sent || sent->length() != 1 || sent->get(0) != rt::Dynamic(value)) sent = rt::Array::of({value});
    self->say(WALKING, block, sent);
}

rt::Dynamic Design_110_110_Running::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self || _PreventRunning) return rt::Dynamic();
    const bool run = ScriptInput::isKeyDown(_RunKey);
    if (run && _KeyReleased && MovementKit::valueIsTrue(*self, "On Ground?")) {
        self->setActorValue("Is Running?", true);
        _KeyReleased = false;
        // A walking that does not answer (missing or disabled) gives 0.
        _OldAccel = MovementKit::numberArgument(self->say(WALKING, GET_WALK_ACCEL, nullptr));
        _OldMaxSpeed = MovementKit::numberArgument(self->say(WALKING, GET_MAX_WALK_SPEED, nullptr));
        tellWalking(WALK_ACCEL, _Acceleration);
        tellWalking(MAX_WALK_SPEED, _MidRunSpeed);
        return rt::Dynamic();
    }
    if (!_KeyReleased && !run) {
        self->setActorValue("Is Running?", false);
        MovementKit::clearCategory(*self, _AnimationCategory, clear_);
        _AtFullSpeed = false;
        _KeyReleased = true;
        _ElapsedTime = 0;
        tellWalking(WALK_ACCEL, _OldAccel);
        tellWalking(MAX_WALK_SPEED, _OldMaxSpeed);
    }
    const bool right = ScriptInput::isKeyDown(_RightKey);
    const bool left = ScriptInput::isKeyDown(_LeftKey);
    if (!right && !left) {
        self->setActorValue("Is Running?", false);
        MovementKit::clearCategory(*self, _AnimationCategory, clear_);
        _AtFullSpeed = false;
        return rt::Dynamic();
    }
    // In the air too, and without a run started on the ground.
    if (run) self->setActorValue("Is Running?", true);
    if (!MovementKit::valueIsTrue(*self, "Is Running?")) return rt::Dynamic();
    _customEvent_SetAnimation();
    const double speed = std::abs(self->getXVelocity());
    if (_MaxRunSpeed > speed) _AtFullSpeed = false;
    if (_MidRunSpeed > speed) return rt::Dynamic();
    _ElapsedTime += 1;
    if (_ElapsedTime >= _TimeToMaxSpeed * 1000 / ScriptCamera::getStepSize() && !_AtFullSpeed) {
        _AtFullSpeed = true;
        tellWalking(MAX_WALK_SPEED, _MaxRunSpeed);
    }
    return rt::Dynamic();
}

void Design_110_110_Running::_customEvent_SetAnimation() {
    auto self = MovementKit::actorOf(*this);
    if (!self) return;
    const bool right = ScriptInput::isKeyDown(_RightKey);
    const bool left = ScriptInput::isKeyDown(_LeftKey);
    if ((!right && !left) || !MovementKit::valueIsTrue(*self, "On Ground?")) return;
    const double vx = self->getXVelocity();
    const std::string* animation = nullptr;
    if (MovementKit::valueIsTrue(*self, "Facing Right?")) {
        if (right && vx <= -1 && _CanSlide) animation = &_SlipRightAnimation;
        else animation = _AtFullSpeed ? &_FullRunRightAnimation : &_RunRightAnimation;
    } else {
        if (left && vx >= 1 && _CanSlide) animation = &_SlipLeftAnimation;
        else animation = _AtFullSpeed ? &_FullRunLeftAnimation : &_RunLeftAnimation;
    }
    MovementKit::requestAnimation(*self, *animation, RUNNING, request_);
}

}  // namespace scripts
