/*
 * Drives a shooter that fires in a loop and the walkers it fires, both set up by one start that
 * picks by actor type. The shooter's cycle lives in one pending timer at a time: again shouts the
 * event, fire makes the walker and queues rested, and rested queues again. A walker has no timers;
 * its heading sits in a script field that hit writes and updated reads on each step.
 */
#include "scripts/rockfall/Walkers.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scripts::rockfall {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActor;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.rockfall.Walkers";
constexpr const char* FIRE = "_customEvent_Fire";
constexpr const char* MOVING_RIGHT = "_MovingRight";

std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

// The closure holds the shooter weakly, so a pending step does not keep it alive and does nothing
// once it is gone.
void later(const std::shared_ptr<Actor>& shooter, int ms, void (*step)(const std::shared_ptr<Actor>&)) {
    auto next = rt::makeClosure("Walkers.step", 1, [owner = std::weak_ptr<SceneActor>(shooter), step](std::vector<rt::Dynamic>&) {
        if (auto s = std::dynamic_pointer_cast<Actor>(owner.lock())) step(s);
        return rt::Dynamic();
    });
    Script::runLater(ms, next, shooter);
}

void again(const std::shared_ptr<Actor>& shooter) { shooter->shout(FIRE, rt::Array::make()); }

// With the 400 ms already spent since the shot, one round takes 2200 ms: shots come about 2300,
// 4500 and 6700 ms after start.
void rested(const std::shared_ptr<Actor>& shooter) {
    shooter->setAnimation("1");
    later(shooter, Walkers::PAUSE_MS, &again);
}

rt::Dynamic updated(Script& self, std::vector<rt::Dynamic>&) {
    auto walker = own(self);
    if (!walker) return rt::Dynamic();
    // The rest of the step still runs on the parked actor; reuse sets it anew.
    if (walker->getY() > ScriptScenes::getSceneHeight()) ScriptActors::recycleActor(walker);
    // Both velocities are written anew on each step, so a change made by a collision lasts only
    // until the next update.
    walker->setYVelocity(Walkers::FALL_SPEED);
    if (self.getFieldByName(MOVING_RIGHT).toBool()) {
        walker->setXVelocity(Walkers::RIGHT_SPEED);
        walker->setAnimation("R");
    } else {
        walker->setXVelocity(Walkers::LEFT_SPEED);
        walker->setAnimation("L");
    }
    return rt::Dynamic();
}

rt::Dynamic hit(Script& self, std::vector<rt::Dynamic>& args) {
    auto record = args.empty() ? nullptr : args[0].as<Collision>();
    if (!record) return rt::Dynamic();
    // A contact on the right turns the walker left, one on the left turns it right. With both
    // flags set the second line wins and it walks right; with neither it keeps its heading.
    if (record->thisFromRight) self.setFieldByName(MOVING_RIGHT, rt::Dynamic(false));
    if (record->thisFromLeft) self.setFieldByName(MOVING_RIGHT, rt::Dynamic(true));
    return rt::Dynamic();
}

}  // namespace

void Walkers::start(Script& self, int actorTypeID) {
    auto actor = own(self);
    switch (actorTypeID) {
    case SHOOTER:
        if (actor) later(actor, FIRST_MS, &again);
        return;
    case WALKER:
        // Set ahead of the listeners, so the first update already finds a heading.
        self.setFieldByName(MOVING_RIGHT, rt::Dynamic(true));
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Walkers.updated", 2, self, &updated, true));
        self.addCollisionListener(actor, std::make_shared<ScriptHandler>("Walkers.hit", 2, self, &hit, true));
        return;
    default:
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no shooter.");
    }
}

void Walkers::fire(Script& self, int) {
    auto shooter = own(self);
    if (!shooter) return;
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(SOUND), CHANNEL);
    shooter->setAnimation("2");
    // The position is rounded before the offset is added: a shooter at x 100.4 puts its walker at
    // 112.
    ScriptActors::createRecycledActor(ScriptActors::getActorType(WALKER), std::round(shooter->getX()) + WALKER_OFFSET,
                                      std::round(shooter->getY()), Script::BACK);
    later(shooter, FIRING_MS, &rested);
}

}  // namespace scripts::rockfall
