#include "scripts/generated/ActorEvents_1318.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

#include <string>

// Confetti: kept simulated wherever it is, falling at 6 to 10 and
// sideways at -5 to 5, animation "1" to "3"; recycled once its top is
// below the screen (never at the sides or above, where it is made).

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using support::ScriptHandler;

void ActorEvents_1318::init() {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return;
    self->makeAlwaysSimulate(true);
    self->setYVelocity(ScriptValues::randomInt(6, 10));
    self->setXVelocity(ScriptValues::randomInt(-5, 5));
    const int look = ScriptValues::randomInt(1, 3);
    _Animation = look;
    self->setAnimation(std::to_string(look));
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&ActorEvents_1318::leaveAtBottom>(*this, "Confetti.leaveAtBottom"));
}

rt::Dynamic ActorEvents_1318::leaveAtBottom(std::vector<rt::Dynamic>&) {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (self && self->getScreenY() > ScriptCamera::getScreenHeight()) ScriptActors::recycleActor(self);
    return rt::Dynamic();
}

}  // namespace scripts
