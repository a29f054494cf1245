/*
 * Makes an actor deadly to touch for members of the players' group. start checks the type against
 * a table, adjusts the actor's drawing order and calls listen, which works from the script alone
 * and registers touched. Each reported contact then runs through touched, which drops everything
 * but a live player before it shouts the kill event.
 */
#include "scripts/hazards/TouchKill.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>

namespace scripts::hazards {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.hazards.TouchKill";
constexpr int PLAYERS_GROUP = 0;

enum class Place { Bottom, OneDown };
struct Hazard {
    int type;
    Place place;
};
// Types absent from this table are traced by start and get no listener from it.
constexpr Hazard hazards[] = {{505, Place::Bottom}, {1293, Place::OneDown}, {1238, Place::Bottom}, {1236, Place::Bottom}};

}  // namespace

void TouchKill::start(Script& self, int actorTypeID) {
    const Hazard* hazard = nullptr;
    for (const Hazard& h : hazards) {
        if (h.type == actorTypeID) hazard = &h;
    }
    if (!hazard) {
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no touch-kill hazard.");
        return;
    }
    auto* script = dynamic_cast<ActorScript*>(&self);
    // Without an Actor only the reordering is skipped; listen is still called.
    if (auto actor = std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr)) {
        if (hazard->place == Place::Bottom) actor->moveToBottom();
        if (hazard->place == Place::OneDown) actor->moveDown();
    }
    listen(self);
}

void TouchKill::listen(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    self.addCollisionListener(script ? script->actor : nullptr, std::make_shared<ScriptHandler>("TouchKill.touched", 2, self, &touched, true));
}

rt::Dynamic TouchKill::touched(Script&, std::vector<rt::Dynamic>& args) {
    // Built on the first contact and reused, as contacts may be reported often.
    static const std::string KILL = "_customEvent_KillPlayer";
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    auto other = hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
    if (!other) return rt::Dynamic();
    // The wanted group is compared with both the other actor's type and its group, so here the
    // group is what matches.
    if (!ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)), rt::Dynamic(other->getType()),
                                 rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    // A player already dead is not told again, while one still alive hears the event at every
    // reported contact.
    if (!other->isAlive()) return rt::Dynamic();
    other->shout(KILL, nullptr);
    return rt::Dynamic();
}

}  // namespace scripts::hazards
