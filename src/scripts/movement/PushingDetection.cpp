#include "scripts/generated/Design_264_264_PushingDetection.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Array.h"
#include "scripts/movement/MovementKit.h"
#include "scripts/support/ScriptHandler.h"

// Pushing detection: a side contact with a pushable block on the ground
// sets "Is Pushing?" for a tenth of a second; walking shows its pushing
// animation meanwhile. A lasting contact raises it again after each reset.

namespace scripts {

using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using movement::MovementKit;
using support::ScriptHandler;

namespace {

constexpr int PUSHABLES = 7;
// Milliseconds "Is Pushing?" stays set after a contact.
constexpr double PUSH_TIME = 100;
const std::string PUSHING = "Is Pushing?";

}  // namespace

void Design_264_264_PushingDetection::init() {
    addCollisionListener(actor, ScriptHandler::listener<&Design_264_264_PushingDetection::touched>(*this, "PushingDetection.touched"));
}

rt::Dynamic Design_264_264_PushingDetection::touched(std::vector<rt::Dynamic>& args) {
    auto self = MovementKit::actorOf(*this);
    auto event = args.empty() ? nullptr : args[0].as<Collision>();
    if (!self || !event) return rt::Dynamic();
    // Tiles and terrain have no actor: never a block.
    auto other = std::dynamic_pointer_cast<Actor>(event->otherActor.lock());
    if (!other) return rt::Dynamic();
    auto pushables = ScriptActors::getActorGroup(PUSHABLES);
    if (!pushables) return rt::Dynamic();
    if (!ScriptActors::sameAsAny(rt::Dynamic(pushables), rt::Dynamic(other->getType()), rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    if (!MovementKit::valueIsTrue(*self, "On Ground?")) {
        self->setActorValue(PUSHING, false);
        return rt::Dynamic();
    }
    // Already set: the pending reset stands.
    if (MovementKit::valueIsTrue(*self, PUSHING)) return rt::Dynamic();
    if (event->thisFromRight || event->thisFromLeft) {
        self->setActorValue(PUSHING, true);
        if (!reset_) reset_ = ScriptHandler::timer<&Design_264_264_PushingDetection::reset>(*this, "PushingDetection.reset");
        runLater(PUSH_TIME, reset_, actor);
        return rt::Dynamic();
    }
    // On top or below only.
    self->setActorValue(PUSHING, false);
    return rt::Dynamic();
}

rt::Dynamic Design_264_264_PushingDetection::reset(std::vector<rt::Dynamic>&) {
    if (auto self = MovementKit::actorOf(*this)) self->setActorValue(PUSHING, false);
    return rt::Dynamic();
}

}  // namespace scripts
