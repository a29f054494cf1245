#include "scripts/generated/HazardContact.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/ClassInfo.h"
#include "scripts/support/ScriptHandler.h"

#include <string_view>

// A deadly surface: the first live player (group 0) or death body (type 511)
// that touches it gets the surface's event, once in the hazard's life. The
// flag is spent before the event goes out, so contacts reported while the
// receivers run send nothing; a contact with an actor that is not alive
// leaves the hazard armed. Which side was touched does not matter.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptActors;
using support::ScriptHandler;

struct Hazard {
    std::string_view className;
    const char* event;
    // Off screen it still reports contacts (lava does only on screen).
    bool simulateOffScreen;
};
constexpr Hazard hazards[] = {
    {"scripts.Design_687_687_SandBehavior", "_customEvent_Sand", true},
    {"scripts.Design_446_446_WaterBehavior", "_customEvent_Drown", true},
    {"scripts.Design_446_446_BurnBehavior", "_customEvent_Burn", true},
    {"scripts.Design_426_426_LavaBehavior", "_customEvent_Lava", false},
    {"scripts.Design_500_500_ElectrifyBehavior", "_customEvent_Elec", true},
};

constexpr int PLAYERS_GROUP = 0;
constexpr int DEATH_BODY = 511;

}  // namespace

void HazardContact::init() {
    const rt::ClassInfo* cls = getClass();
    const Hazard* hazard = nullptr;
    for (const Hazard& h : hazards)
        if (cls && cls->fullName == h.className) hazard = &h;
    if (!hazard) return;
    event_ = hazard->event;
    auto self = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor);
    if (hazard->simulateOffScreen && self) self->makeAlwaysSimulate();
    addCollisionListener(actor, ScriptHandler::listener<&HazardContact::playerTouched>(*this, "HazardContact.playerTouched"));
    addCollisionListener(actor, ScriptHandler::listener<&HazardContact::bodyTouched>(*this, "HazardContact.bodyTouched"));
}

rt::Dynamic HazardContact::playerTouched(std::vector<rt::Dynamic>& args) {
    touched(args, ScriptActors::getActorGroup(PLAYERS_GROUP));
    return rt::Dynamic();
}

rt::Dynamic HazardContact::bodyTouched(std::vector<rt::Dynamic>& args) {
    touched(args, ScriptActors::getActorType(DEATH_BODY));
    return rt::Dynamic();
}

void HazardContact::touched(const std::vector<rt::Dynamic>& args, const rt::Dynamic& wanted) {
    auto collision = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    if (!collision) return;
    auto other = std::dynamic_pointer_cast<com::tessary::models::Actor>(collision->otherActor.lock());
    if (!other || !ScriptActors::sameAsAny(wanted, other->getType(), other->getGroup())) return;
    // The engine's record of the other party of the contact being handled.
    auto target = std::dynamic_pointer_cast<com::tessary::models::Actor>(com::tessary::models::Actor::getLastCollidedActor());
    if (!target || !target->isAlive()) return;
    if (_Hit) return;
    _Hit = true;
    target->shout(event_, nullptr);
}

}  // namespace scripts
