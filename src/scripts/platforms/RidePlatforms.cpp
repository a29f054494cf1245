#include "scripts/generated/Design_243_243_RidePlatformsquillmer.h"

#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "scripts/support/ScriptHandler.h"

// Riding: a contact on the rider's bottom with a member of the platform
// group marks this step; the rider's update then takes the platform's
// velocity, both components, unless a movement control is held. The
// engine runs an actor's collision listeners before its update listeners,
// so a contact counts in the step it is reported and a step without one
// ends the ride.

namespace scripts {

using com::tessary::behavior::ScriptInput;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

void Design_243_243_RidePlatformsquillmer::init() {
    addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Design_243_243_RidePlatformsquillmer::ride>(*this, "RidePlatforms.ride"));
    addCollisionListener(actor, ScriptHandler::listener<&Design_243_243_RidePlatformsquillmer::landed>(*this, "RidePlatforms.landed"));
}

rt::Dynamic Design_243_243_RidePlatformsquillmer::landed(std::vector<rt::Dynamic>& args) {
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    if (!event || !event->thisFromBottom) return rt::Dynamic();
    // A missing group (bad content) matches only a shape without one.
    if (internalGetGroup(event->otherActor.lock(), event->otherShape, event) != _PlatformActorGroup) return rt::Dynamic();
    _HitPlatform = true;
    _PlatformActor = Actor::getLastCollidedActor();
    return rt::Dynamic();
}

rt::Dynamic Design_243_243_RidePlatformsquillmer::ride(std::vector<rt::Dynamic>&) {
    _OnPlatform = _HitPlatform;
    _HitPlatform = false;
    if (!_OnPlatform) return rt::Dynamic();
    if (ScriptInput::isKeyDown(_RightKey) || ScriptInput::isKeyDown(_LeftKey) || ScriptInput::isKeyDown(_JumpKey)) return rt::Dynamic();
    auto platform = std::dynamic_pointer_cast<Actor>(_PlatformActor);
    auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!platform || !platform->isAlive() || !self) return rt::Dynamic();
    self->setXVelocity(platform->getXVelocity());
    self->setYVelocity(platform->getYVelocity());
    return rt::Dynamic();
}

}  // namespace scripts
