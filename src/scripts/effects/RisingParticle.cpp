#include "scripts/generated/ActorEvents_828.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "scripts/support/ScriptHandler.h"

// A rising particle: animation "1" or "2", rising at 1 or 2, drifting
// sideways at -2 to 2, drawn again every 4 s while it lives (whether or not
// its behaviour is enabled); recycled once its top is more than 8 px above
// the scene.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using support::ScriptHandler;

namespace {
constexpr double DRIFT_EVERY = 4000;  // ms
constexpr double TOP_MARGIN = -8;     // px
}  // namespace

void ActorEvents_828::init() {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return;
    self->moveToTop();
    const int look = ScriptValues::randomInt(1, 2);
    _AnimNumber = look;
    self->setAnimation(look == 1 ? "1" : "2");
    self->setYVelocity(ScriptValues::randomInt(-1, -2));
    self->setXVelocity(ScriptValues::randomInt(-2, 2));
    runPeriodically(DRIFT_EVERY, ScriptHandler::timer<&ActorEvents_828::drift>(*this, "RisingParticle.drift"), actor);
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&ActorEvents_828::leaveAtTop>(*this, "RisingParticle.leaveAtTop"));
}

rt::Dynamic ActorEvents_828::drift(std::vector<rt::Dynamic>&) {
    if (auto self = std::dynamic_pointer_cast<Actor>(actor)) self->setXVelocity(ScriptValues::randomInt(-2, 2));
    return rt::Dynamic();
}

rt::Dynamic ActorEvents_828::leaveAtTop(std::vector<rt::Dynamic>&) {
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (self && self->getY(true) < TOP_MARGIN) ScriptActors::recycleActor(self);
    return rt::Dynamic();
}

}  // namespace scripts
