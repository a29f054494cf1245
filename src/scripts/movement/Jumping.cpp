#include "scripts/generated/Design_163_163_Jumping.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Sound.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

#include <array>

// Jumping: the jump key on the ground takes off; while it stays held the
// upward speed is renewed for a short rise, an early release cuts it, and a
// press shortly before landing is kept for the landing. In the air with no
// direction held the horizontal speed dies down.

namespace scripts {

using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptSound;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

constexpr int JUMP_SOUND = 261;
constexpr int JUMP_CHANNEL = 2;
// How long a press in the air is kept for the landing, in milliseconds.
constexpr double BUFFER_TIME = 150;
// From take-off to the rise in which the speed is renewed.
constexpr double RISE_DELAY = 75;
constexpr double DAMPING_PAUSE = 150;

// The take-off puffs, one to each side, on the back layer.
constexpr std::array<MovementKit::Puff, 2> takeOffPuffs{{
    {true, 0, -2, -2, -2},
    {true, 0, -2, 2, 2},
}};

}  // namespace

void Design_163_163_Jumping::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_163_163_Jumping::jump>(*this, "Jumping.jump"));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_163_163_Jumping::damp>(*this, "Jumping.damp"));
}

rt::Dynamic Design_163_163_Jumping::jump(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self) return rt::Dynamic();
    const bool onGround = MovementKit::valueIsTrue(*self, "On Ground?");
    if (onGround) {
        self->setActorValue("Is Jumping?", false);
        MovementKit::clearCategory(*self, _AnimationCategory, clear_);
        if (_KeyReleased) _CanJump = true;
    }
    if (ScriptInput::isKeyPressed(_JumpKey) && !onGround) {
        runLater(BUFFER_TIME, ScriptHandler::timer<&Design_163_163_Jumping::bufferEnds>(*this, "Jumping.bufferEnds"), actor);
    }
    const bool rising = _oldY > self->getY();
    if (!_KeyReleased && !ScriptInput::isKeyDown(_JumpKey)) {
        _KeyReleased = true;
        if (MovementKit::valueIsTrue(*self, "Is Jumping?") && rising) {
            self->setYVelocity(self->getYVelocity() * _JumpingSlowdown);
        }
    }
    if (ScriptInput::isKeyDown(_JumpKey) && _CanJump && _KeyReleased && onGround) {
        // The sound is the game's jump sound, whatever "Jump Sound" holds.
        ScriptSound::playSoundOnChannel(ScriptSound::getSound(JUMP_SOUND), JUMP_CHANNEL);
        _ElapsedJumpTime = 0;
        self->setYVelocity(-_JumpForce);
        _CanJump = false;
        _KeyReleased = false;
        MovementKit::throwPuffs(*self, takeOffPuffs, -4, -4, 2);
        runLater(RISE_DELAY, ScriptHandler::timer<&Design_163_163_Jumping::riseStarts>(*this, "Jumping.riseStarts"), actor);
        return rt::Dynamic();
    }
    if (MovementKit::valueIsTrue(*self, "Is Jumping?")) {
        _ElapsedJumpTime += 1;
        if (rising) {
            MovementKit::requestAnimation(*self, MovementKit::facing(*self, _JumpRightAnimation, _JumpLeftAnimation),
                                          _AnimationCategory, request_);
        }
        const double limit = _MaxJumpTime * 1000 / ScriptCamera::getStepSize();
        if (_ElapsedJumpTime <= limit && ScriptInput::isKeyDown(_JumpKey) && !_KeyReleased && rising) {
            self->setYVelocity(-_JumpForce);
        }
    }
    _oldY = self->getY();
    return rt::Dynamic();
}

rt::Dynamic Design_163_163_Jumping::damp(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self || MovementKit::valueIsTrue(*self, "On Ground?")) return rt::Dynamic();
    // The fixed controls, not walking's keys.
    if (ScriptInput::isKeyDown("Left") || ScriptInput::isKeyDown("Right")) return rt::Dynamic();
    if (self->getXVelocity() == 0 || _AirSlowdown) return rt::Dynamic();
    _AirSlowdown = true;
    self->setXVelocity(self->getXVelocity() / 3);
    runLater(DAMPING_PAUSE, ScriptHandler::timer<&Design_163_163_Jumping::dampingEnds>(*this, "Jumping.dampingEnds"), actor);
    return rt::Dynamic();
}

// Still in the air when the buffer runs out: the press is spent.
rt::Dynamic Design_163_163_Jumping::bufferEnds(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (self && self->isAlive() && !MovementKit::valueIsTrue(*self, "On Ground?")) _KeyReleased = false;
    return rt::Dynamic();
}

rt::Dynamic Design_163_163_Jumping::riseStarts(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (self && self->isAlive()) self->setActorValue("Is Jumping?", true);
    return rt::Dynamic();
}

rt::Dynamic Design_163_163_Jumping::dampingEnds(std::vector<rt::Dynamic>&) {
    _AirSlowdown = false;
    return rt::Dynamic();
}

}  // namespace scripts
