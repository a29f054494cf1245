#include "scripts/generated/Design_224_224_CreateDust.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Function.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"
#include "runtime/TypeCast.h"

#include <cmath>

// Dust: while the actor moves along the ground a puff is due; it is made
// "Delay" later at the actor's feet, and only then can the next one be
// scheduled, so the delay is also the spacing of the trail.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using com::tessary::models::actor::ActorType;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

// Slower than this (either way) leaves no dust.
constexpr double DUST_SPEED = 1.0;
constexpr int BACK = 2;

}  // namespace

void Design_224_224_CreateDust::init() {
    _Trace = true;
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_224_224_CreateDust::update>(*this, "CreateDust.update"));
}

void Design_224_224_CreateDust::_customEvent_Trace() { _Trace = true; }

void Design_224_224_CreateDust::_customEvent_StopTrace() { _Trace = false; }

rt::Dynamic Design_224_224_CreateDust::update(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    if (!self || _CreatingTracer || !_Trace) return rt::Dynamic();
    if (!(std::abs(self->getXVelocity()) > DUST_SPEED)) return rt::Dynamic();
    if (!MovementKit::valueIsTrue(*self, "On Ground?")) return rt::Dynamic();
    _CreatingTracer = true;
    if (!puff_) puff_ = ScriptHandler::timer<&Design_224_224_CreateDust::puff>(*this, "CreateDust.puff");
    runLater(_Delay * 1000, puff_, actor);
    return rt::Dynamic();
}

rt::Dynamic Design_224_224_CreateDust::puff(std::vector<rt::Dynamic>&) {
    auto self = MovementKit::actorOf(*this);
    // Gone: the trail stays "creating" and so ends with the actor.
    if (!self || !self->isAlive()) return rt::Dynamic();
    const double x = self->getX() + self->getWidth() * 0.5 - (MovementKit::valueIsTrue(*self, "Facing Right?") ? 4 : 0);
    const double y = self->getY() + self->getHeight() - 4;
    // A missing type is traced by the creation and makes no actor.
    ScriptActors::createRecycledActor(_DustActor.as<ActorType>(), x, y, BACK);
    if (auto made = rt::TypeCast::cast<Actor>(ScriptActors::getLastCreatedActor()))
        made->setYVelocity(ScriptValues::randomInt(0, -2));
    _CreatingTracer = false;
    return rt::Dynamic();
}

}  // namespace scripts
