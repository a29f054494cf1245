/*
 * Springs a trap once for an actor of type 603. init registers caught as the collision listener,
 * and caught drops contacts whose other party is missing, dead or of another kind. The _CanHit
 * member is then cleared and not set again here, which is what spends the trap. The animation and
 * first sound happen within that contact, the second sound from a timer.
 */
#include "scripts/generated/ActorEvents_1212.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

// The sand trap: the first running figure that touches it sinks ("Sand R")
// with two sounds 300 ms apart; after that the trap is spent.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.hazards.SandTrap";
constexpr int FIGURE = 603;
constexpr int CHANNEL = 2;

// A sound that is not found is traced and skipped, so the caller carries on with its remaining
// steps.
void play(int soundID) {
    if (auto sound = ScriptSound::getSound(soundID)) {
        ScriptSound::playSoundOnChannel(sound, CHANNEL);
    } else {
        RT_TRACE(kClass, "ActorEvents_1212: no sound " + std::to_string(soundID) + " in the content; it is left out.");
    }
}

}  // namespace

void ActorEvents_1212::init() {
    addCollisionListener(actor, ScriptHandler::listener<&ActorEvents_1212::caught>(*this, "ActorEvents_1212.caught"));
}

rt::Dynamic ActorEvents_1212::caught(std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<com::tessary::models::actor::Collision>();
    auto other = hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
    if (!other || !other->isAlive()) return rt::Dynamic();
    if (!ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorType(FIGURE)), rt::Dynamic(other->getType()),
                                 rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    // Tested after the filters, so contacts with other actors do not use up the trap.
    if (!_CanHit) return rt::Dynamic();
    _CanHit = false;
    // Animates the engine's last collided actor, not `other`. If that is not an Actor the
    // animation is skipped, but the trap is spent and the sounds still play.
    if (auto figure = std::dynamic_pointer_cast<Actor>(Actor::getLastCollidedActor())) figure->setAnimation("Sand R");
    play(1224);
    // Sound 1224 plays at 0 ms and 1225 at 300 ms; the timer is tied to the trap's actor, not to
    // the figure.
    Script::runLater(300, rt::makeClosure("ActorEvents_1212.sound", 1, [](std::vector<rt::Dynamic>&) {
        play(1225);
        return rt::Dynamic();
    }), actor);
    return rt::Dynamic();
}

}  // namespace scripts
