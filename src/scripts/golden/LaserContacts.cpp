/*
 * Registers contact listeners for laser shots and reflectors and handles what they report. Both
 * handlers pass the contact through touching, which yields the other party only if it has the
 * wanted type or group. The shot's handler then shouts to a live player. The reflector's handler
 * uses the "_CanHit" field as a latch: it clears the field, moves the shot and starts a timer,
 * whose rearm call sets the field again.
 */
#include "scripts/golden/LaserContacts.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"

#include <memory>
#include <vector>

namespace scripts::golden {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

// The other party of the contact when it is `wanted` (a type or a group,
// against its type, then its group).
std::shared_ptr<Actor> touching(const std::vector<rt::Dynamic>& args, const rt::Dynamic& wanted) {
    // An empty argument list is treated as no contact.
    auto collision = args.empty() ? nullptr : args[0].as<Collision>();
    if (!collision || wanted.isNull()) return nullptr;
    // The contact holds the other actor weakly, so this is null once that actor is gone.
    auto other = std::dynamic_pointer_cast<Actor>(collision->otherActor.lock());
    if (!other || !ScriptActors::sameAsAny(wanted, rt::Dynamic(other->getType()), rt::Dynamic(other->getGroup()))) return nullptr;
    return other;
}

// Has no latch of its own: a player that is still alive at the next reported contact is told
// again.
rt::Dynamic shotTouched(Script&, std::vector<rt::Dynamic>& args) {
    auto other = touching(args, rt::Dynamic(ScriptActors::getActorGroup(LaserContacts::PLAYERS_GROUP)));
    if (other && other->isAlive()) other->shout("_customEvent_KillPlayerLaser", nullptr);
    return rt::Dynamic();
}

// Called by the timer set in reflectorTouched. The field is set even if no actor is found to
// animate.
rt::Dynamic rearm(Script& self, std::vector<rt::Dynamic>&) {
    if (auto reflector = own(self)) reflector->setAnimation("1");
    self.setFieldByName("_CanHit", rt::Dynamic(true));
    return rt::Dynamic();
}

rt::Dynamic reflectorTouched(Script& self, std::vector<rt::Dynamic>& args) {
    auto shot = touching(args, rt::Dynamic(ScriptActors::getActorType(LaserContacts::SHOT)));
    // While the latch is closed a second shot is neither moved nor answered, and the running timer
    // is not extended.
    if (!shot || !self.getFieldByName("_CanHit").toBool()) return rt::Dynamic();
    auto reflector = own(self);
    // Leaves before the latch is closed; otherwise it would stay closed with no timer to open it.
    if (!reflector) return rt::Dynamic();
    // Closed before the shot is moved, so a contact reported because of that move is ignored.
    self.setFieldByName("_CanHit", rt::Dynamic(false));
    reflector->setAnimation("2");
    // The other party of the contact being handled (the engine's last
    // collided actor while this listener runs).
    shot->setX(reflector->getX());
    shot->setY(reflector->getY());
    // Tied to the reflector: recycled meanwhile, it never re-arms this script.
    Script::runLater(LaserContacts::REARM_MS, std::make_shared<ScriptHandler>("LaserContacts.rearm", 1, self, &rearm, false), reflector);
    return rt::Dynamic();
}

}  // namespace

void LaserContacts::startShot(Script& self, int) {
    self.addCollisionListener(own(self), std::make_shared<ScriptHandler>("LaserContacts.shotTouched", 2, self, &shotTouched, true));
}

// The first shot counts only if "_CanHit" is already true by then; this call does not set it.
void LaserContacts::startReflector(Script& self, int) {
    self.addCollisionListener(own(self), std::make_shared<ScriptHandler>("LaserContacts.reflectorTouched", 2, self, &reflectorTouched, true));
}

}  // namespace scripts::golden
