/*
 * Keeps shooters firing in rounds and looks after the shots they make. A round is a chain of
 * timers, not a periodic one: startShoot schedules windUp, that schedules fire, and that schedules
 * again, which shouts the same message with which start sets things going. Each link checks that
 * the shooter still exists, so the chain ends with it. Shots are actors of their own, set up by
 * startShot, that break on contact and are recycled by timer or once below the scene.
 */
#include "scripts/mechanisms/Shooters.h"

#include "scripts/hazards/TouchKill.h"
#include "scripts/support/OwnActor.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::mechanisms {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::engine::SceneActor;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.mechanisms.Shooters";
constexpr const char* START = "_customEvent_StartShoot";
constexpr int TOP = 0;

struct Facing {
    int type;
    double sign;
    const char* animation;
};
// The sign turns both the shot's starting offset and its speed, so 1208 shoots to the left and
// 1204 to the right.
constexpr Facing facings[] = {{1208, -1, "L"}, {1204, 1, "R"}};

const Facing* facingOf(int type) {
    for (const Facing& f : facings) {
        if (f.type == type) return &f;
    }
    return nullptr;
}

std::shared_ptr<Actor> own(Script& self) { return support::OwnActor::of(self); }

// A step of the chain, tied to the shooter's life.
void later(const std::shared_ptr<Actor>& shooter, int ms, const char* name, void (*step)(const std::shared_ptr<Actor>&, const Facing&),
           const Facing& facing) {
    // The closure holds the shooter weakly, so a waiting step does not keep it alive and does
    // nothing once it is gone. The facing is captured by reference and must therefore be a row of
    // the static table, never a local copy.
    auto next = rt::makeClosure(name, 1, [owner = std::weak_ptr<SceneActor>(shooter), step, &facing](std::vector<rt::Dynamic>&) {
        if (auto s = support::OwnActor::as(owner.lock())) step(s, facing);
        return rt::Dynamic();
    });
    Script::runLater(ms, next, shooter);
}

// The facing is not needed here; it is taken only to fit the signature that later expects.
void again(const std::shared_ptr<Actor>& shooter, const Facing&) { shooter->shout(START, nullptr); }

void fire(const std::shared_ptr<Actor>& shooter, const Facing& facing) {
    shooter->setAnimation("2");
    auto shot = support::OwnActor::as(ScriptActors::createRecycledActor(
        ScriptActors::getActorType(Shooters::SHOT), shooter->getX() + facing.sign * Shooters::SHOT_OFFSET, shooter->getY(), TOP));
    if (shot) {
        shot->setAnimation(facing.animation);
        shot->setXVelocity(facing.sign * Shooters::SHOT_SPEED);
    } else {
        RT_TRACE(kClass, "No shot " + std::to_string(Shooters::SHOT) + " was made.");
    }
    // Scheduled even when no shot was made, so one failure does not end the firing.
    later(shooter, Shooters::AGAIN_MS, "Shooters.again", &again, facing);
}

// Shows animation "1" for FIRE_MS before the shot leaves.
void windUp(const std::shared_ptr<Actor>& shooter, const Facing& facing) {
    shooter->setAnimation("1");
    later(shooter, Shooters::FIRE_MS, "Shooters.fire", &fire, facing);
}

rt::Dynamic recycleOwn(Script& self, std::vector<rt::Dynamic>&) {
    ScriptActors::recycleActor(own(self));
    return rt::Dynamic();
}

// A broken shot loses its sideways speed, drops at FALL_SPEED and stays for BROKEN_MS, so
// animation "3" can be seen before it is recycled.
rt::Dynamic broke(Script& self, std::vector<rt::Dynamic>&) {
    auto shot = own(self);
    if (!shot) return rt::Dynamic();
    shot->setAnimation("3");
    shot->setXVelocity(0);
    shot->setYVelocity(Shooters::FALL_SPEED);
    shot->moveDown();
    Script::runLater(Shooters::BROKEN_MS, std::make_shared<ScriptHandler>("Shooters.recycle", 1, self, &recycleOwn, false), shot);
    return rt::Dynamic();
}

// Runs on every update and removes a shot once it is below the scene's height, including a broken
// one whose timer has not run out.
rt::Dynamic fellOut(Script& self, std::vector<rt::Dynamic>&) {
    auto shot = own(self);
    if (shot && shot->getScreenY() > ScriptScenes::getSceneHeight()) ScriptActors::recycleActor(shot);
    return rt::Dynamic();
}

}  // namespace

void Shooters::start(Script& self, int actorTypeID) {
    if (!facingOf(actorTypeID)) {
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no shooter.");
        return;
    }
    // Only the message is sent here; the first timer is set by startShoot, so the first round
    // begins like all later ones.
    if (auto shooter = own(self)) shooter->shout(START, nullptr);
}

void Shooters::startShoot(Script& self, int actorTypeID) {
    const Facing* facing = facingOf(actorTypeID);
    auto shooter = own(self);
    if (!facing || !shooter) return;
    // Passes the table row itself, which outlives the timers that refer to it.
    later(shooter, WIND_UP_MS, "Shooters.windUp", &windUp, *facing);
}

// Runs for the shot, not the shooter, and needs no type: the direction lies in the speed and
// animation that fire gives it.
void Shooters::startShot(Script& self, int) {
    auto shot = own(self);
    if (shot) shot->moveDown();
    hazards::TouchKill::listen(self);
    self.addCollisionListener(shot, std::make_shared<ScriptHandler>("Shooters.broke", 2, self, &broke, true));
    self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Shooters.fellOut", 2, self, &fellOut, true));
}

}  // namespace scripts::mechanisms
