/*
 * Narrows the actor's contacts to those with one actor type and polls the controls for them,
 * changing no state. The init method registers touched as a collision listener and adds no update
 * listener, so nothing here runs between contacts.
 */
#include "scripts/generated/Design_724_724_RideRocks.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "scripts/support/ScriptHandler.h"

// Touching the rolling rock reads the left and right controls and does
// nothing more: riding a rock is not part of the game.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptInput;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

namespace {

constexpr int ROLLING_ROCK = 1234;

}  // namespace

void Design_724_724_RideRocks::init() {
    addCollisionListener(actor, ScriptHandler::listener<&Design_724_724_RideRocks::touched>(*this, "RideRocks.touched"));
}

rt::Dynamic Design_724_724_RideRocks::touched(std::vector<rt::Dynamic>& args) {
    // An empty argument list, an argument that is no Collision and an other actor already gone all
    // end as null here, so one check covers them.
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    auto other = event ? std::dynamic_pointer_cast<Actor>(event->otherActor.lock()) : nullptr;
    if (!other) return rt::Dynamic();
    if (!ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorType(ROLLING_ROCK)), rt::Dynamic(other->getType()),
                                 rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    // Right is polled only while Left is up; both results are dropped.
    if (!ScriptInput::isKeyDown("Left")) (void)ScriptInput::isKeyDown("Right");
    return rt::Dynamic();
}

}  // namespace scripts
