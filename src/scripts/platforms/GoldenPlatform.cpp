#include "scripts/generated/Design_537_537_GoldenPlatformBehavior.h"

#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

// The golden platform slides sideways from the start; "Change" stops it
// and, 800 ms later, sends it away from its starting direction. "Moving
// Left" stays as the content gave it, so every turn goes the same way.
// The turn's timer belongs to the platform and goes with it.

namespace scripts {

using com::tessary::models::Actor;
using support::ScriptHandler;

namespace {

constexpr double TURN_DELAY = 800;

void slide(const com::tessary::engine::SceneActorPtr& actor, double speed, const char* animation) {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return;
    self->setXVelocity(speed);
    self->setAnimation(animation);
}

}  // namespace

void Design_537_537_GoldenPlatformBehavior::init() {
    if (_MovingLeft)
        slide(actor, -_XSpeed, "1");
    else
        slide(actor, _XSpeed, "2");
}

void Design_537_537_GoldenPlatformBehavior::_customEvent_Change() {
    slide(actor, 0, "3");
    runLater(TURN_DELAY, ScriptHandler::timer<&Design_537_537_GoldenPlatformBehavior::turn>(*this, "GoldenPlatform.turn"), actor);
}

rt::Dynamic Design_537_537_GoldenPlatformBehavior::turn(std::vector<rt::Dynamic>&) {
    if (_MovingLeft)
        slide(actor, _XSpeed, "2");
    else
        slide(actor, -_XSpeed, "1");
    return rt::Dynamic();
}

}  // namespace scripts
