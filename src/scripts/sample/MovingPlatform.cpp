#include "scripts/generated/sample/MovingPlatform.h"

#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

// The sample's moving platform: moves sideways at its speed and turns back
// every period, so the scene moves with no input.

namespace scripts::sample {

void MovingPlatform::init() {
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (!self) return;
    self->setXVelocity(_Speed);
    // Tied to the actor: the timer ends when it goes.
    runPeriodically(_Period, support::ScriptHandler::timer<&MovingPlatform::turn>(*this, "MovingPlatform.turn"), actor);
}

rt::Dynamic MovingPlatform::turn(std::vector<rt::Dynamic>&) {
    if (auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) self->setXVelocity(-self->getXVelocity());
    return rt::Dynamic();
}

}  // namespace scripts::sample
