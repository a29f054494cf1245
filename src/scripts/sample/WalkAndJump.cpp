#include "scripts/generated/sample/WalkAndJump.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/Collision.h"
#include "scripts/support/ScriptHandler.h"

// The sample player's movement: walks while "Left" or "Right" is held, jumps
// on "Up" while something holds it up from below (with its jump sound),
// shows the animation of its direction and state, and keeps the camera on
// itself.

namespace scripts::sample {

using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptSound;
using support::ScriptHandler;

void WalkAndJump::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&WalkAndJump::step>(*this, "WalkAndJump.step", 1));
    addCollisionListener(actor, ScriptHandler::listener<&WalkAndJump::touched>(*this, "WalkAndJump.touched"));
}

rt::Dynamic WalkAndJump::touched(std::vector<rt::Dynamic>& args) {
    auto collision = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    if (collision && collision->thisFromBottom) stepsSinceGround_ = 0;
    return rt::Dynamic();
}

rt::Dynamic WalkAndJump::step(std::vector<rt::Dynamic>&) {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return rt::Dynamic();
    ++stepsSinceGround_;
    const int direction = (ScriptInput::isKeyDown(_RightControl) ? 1 : 0) - (ScriptInput::isKeyDown(_LeftControl) ? 1 : 0);
    self->setXVelocity(direction * _Speed);
    if (direction != 0) facingRight_ = direction > 0;
    if (standing() && ScriptInput::isKeyPressed(_JumpControl)) {
        self->setYVelocity(-_JumpSpeed);
        if (auto sound = _JumpSound.as<com::tessary::models::Sound>()) ScriptSound::playSound(sound);
        stepsSinceGround_ = 1000;
    }
    // The sprite's animations by state, then facing left or right.
    static const std::string animations[3][2] = {
        {"Stand Left", "Stand Right"}, {"Walk Left", "Walk Right"}, {"Jump Left", "Jump Right"}};
    const int state = !standing() ? 2 : direction != 0 ? 1 : 0;
    self->setAnimation(animations[state][facingRight_ ? 1 : 0]);
    if (auto e = liveEngine()) e->moveCamera(self->getXCenter(), self->getYCenter());
    return rt::Dynamic();
}

}  // namespace scripts::sample
