/*
 * Runs the dropper as a chain of timers and turns its drops into splashes. An event leads to drop,
 * which waits and then passes through windUp, release and rest; rest shouts the event again, so
 * each round starts the next and no repeating timer is needed. The chain keeps no state beyond the
 * timer that is pending. A drop has no part in it and just waits for its first contact.
 */
#include "scripts/rockfall/Droppers.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::rockfall {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptValues;
using com::tessary::engine::SceneActor;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.rockfall.Droppers";
constexpr const char* DROP_EVENT = "_customEvent_Drop";

// Null when the script is not an actor's script or its actor is not an Actor; callers return early
// on that.
std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

// A step of the dropper's chain, tied to its life.
void later(const std::shared_ptr<Actor>& dropper, int ms, void (*step)(const std::shared_ptr<Actor>&)) {
    // Holds the dropper weakly, and a step whose dropper is gone does nothing, which also ends the
    // chain.
    auto next = rt::makeClosure("Droppers.step", 1, [owner = std::weak_ptr<SceneActor>(dropper), step](std::vector<rt::Dynamic>&) {
        if (auto d = std::dynamic_pointer_cast<Actor>(owner.lock())) step(d);
        return rt::Dynamic();
    });
    Script::runLater(ms, next, dropper);
}

void rest(const std::shared_ptr<Actor>& dropper) {
    dropper->setAnimation("1");
    dropper->shout(DROP_EVENT, rt::Array::make());
}

void release(const std::shared_ptr<Actor>& dropper) {
    // Made at the dropper's present place: one at y 100 lets its drop go at y 107.
    ScriptActors::createRecycledActor(ScriptActors::getActorType(Droppers::DROP), dropper->getX(), dropper->getY() + Droppers::DROP_BELOW,
                                      Script::BACK);
    later(dropper, Droppers::REST_MS, &rest);
}

void windUp(const std::shared_ptr<Actor>& dropper) {
    dropper->setAnimation("2");
    later(dropper, Droppers::WIND_UP_MS, &release);
}

rt::Dynamic splashed(Script& self, std::vector<rt::Dynamic>&) {
    auto drop = own(self);
    // Two reports in one step: the first one already took the drop.
    if (!drop || !drop->isAlive()) return rt::Dynamic();
    auto splash = std::dynamic_pointer_cast<Actor>(
        ScriptActors::createRecycledActor(ScriptActors::getActorType(Droppers::SPLASH), 0, 0, Script::FRONT));
    if (splash) {
        // Placed after creation because centring needs the splash's own width. A drop centred on x
        // 200 puts a splash 32 wide at x 184.
        splash->setX(drop->getXCenter() - splash->getWidth() / 2);
        splash->setY(drop->getY() - Droppers::SPLASH_ABOVE);
    }
    // Last, because the splash takes its place from the drop.
    ScriptActors::recycleActor(drop);
    return rt::Dynamic();
}

}  // namespace

void Droppers::start(Script& self, int actorTypeID) {
    auto actor = own(self);
    if (!actor) return;
    switch (actorTypeID) {
    case DROPPER:
        // Goes through the event, so the first drop comes after a full wait like the others.
        actor->shout(DROP_EVENT, rt::Array::make());
        return;
    case DROP:
        self.addCollisionListener(actor, std::make_shared<ScriptHandler>("Droppers.splashed", 2, self, &splashed, true));
        return;
    default:
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no dropper.");
    }
}

void Droppers::drop(Script& self, int) {
    auto dropper = own(self);
    if (!dropper) return;
    // A draw of 6 waits 6000 ms; with the wind-up and the rest the next round starts 6700 ms after
    // this one.
    later(dropper, ScriptValues::randomInt(WAIT_LOW, WAIT_HIGH) * 1000, &windUp);
}

}  // namespace scripts::rockfall
