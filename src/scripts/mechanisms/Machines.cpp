/*
 * Sets up machine actors by type number and answers their contacts. Types 528 and 509 get handlers
 * guarded by the "_CanHit" latch, 507 and 853 one that answers every player contact, and 526 and
 * 523 no listener at all. The handlers run later, from collision events: they take the other actor
 * out of the event's record and reach further scene parts by type number through Once.
 */
#include "scripts/mechanisms/Machines.h"

#include "scripts/mechanisms/Once.h"
#include "scripts/support/OwnActor.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::mechanisms {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSound;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.mechanisms.Machines";
constexpr int PLAYERS_GROUP = 0;

std::shared_ptr<Actor> own(Script& self) { return support::OwnActor::of(self); }

// An event without arguments gives null here instead of a read past the vector's end, and other()
// passes that null on.
std::shared_ptr<Collision> record(std::vector<rt::Dynamic>& args) {
    return args.empty() ? nullptr : args[0].as<Collision>();
}

// The other actor is held weakly, so it may be gone by now, or it may be a scene actor that is no
// Actor. Both cases and a missing record give null, which leaves callers a single test.
std::shared_ptr<Actor> other(const std::shared_ptr<Collision>& hit) {
    return hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
}

// The switch and the plate share this feedback and differ in sound and shake: 530 with 0.01 for
// the switch, 525 with 0.02 for the plate.
void fired(Actor& machine, int sound, double intensity) {
    machine.setAnimation("2");
    ScriptSound::playSoundOnChannel(ScriptSound::getSound(sound), Machines::SOUND_CHANNEL);
    ScriptCamera::startShakingScreen(intensity, 0.1);
}

rt::Dynamic switched(Script& self, std::vector<rt::Dynamic>&) {
    // The latch comes first, because any contact counts here and further ones must stop at this
    // line.
    if (!Once::fire(self, "_CanHit")) return rt::Dynamic();
    if (auto machine = own(self)) fired(*machine, 530, 0.01);
    Once::animate({526, 537}, "2");
    Once::shout({539}, "_customEvent_Move");
    Once::shout({960}, "_customEvent_Change");
    return rt::Dynamic();
}

// One instance for each block type, as the event does not say which type the plate waits for. A
// type 509 plate registers both and they share one latch: once a 507 block has pressed it, an 853
// block does nothing.
template <int Block>
rt::Dynamic pressed(Script& self, std::vector<rt::Dynamic>& args) {
    auto block = other(record(args));
    if (!block || !ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorType(Block)), rt::Dynamic(block->getType()),
                                           rt::Dynamic(block->getGroup())))
        return rt::Dynamic();
    // Taken only after the block's type has matched. The other way round, a player touching the
    // plate would use up its single shot.
    if (!Once::fire(self, "_CanHit")) return rt::Dynamic();
    if (auto machine = own(self)) fired(*machine, 525, 0.02);
    Once::animate({523}, "2");
    return rt::Dynamic();
}

rt::Dynamic pushed(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = record(args);
    auto player = other(hit);
    if (!player || !ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)), rt::Dynamic(player->getType()),
                                            rt::Dynamic(player->getGroup())))
        return rt::Dynamic();
    auto block = own(self);
    if (!block) return rt::Dynamic();
    // Sides are seen from the block: contact on its left pushes it right, contact on its right
    // pushes it left. Contact from above or below moves nothing.
    if (hit->thisFromLeft) {
        block->push(1, 0, Machines::PUSH_MAGNITUDE);
    } else if (hit->thisFromRight) {
        block->push(-1, 0, Machines::PUSH_MAGNITUDE);
    }
    return rt::Dynamic();
}

void listen(Script& self, const char* name, ScriptHandler::Body body) {
    self.addCollisionListener(own(self), std::make_shared<ScriptHandler>(name, 2, self, body, true));
}

}  // namespace

void Machines::start(Script& self, int actorTypeID) {
    auto actor = own(self);
    switch (actorTypeID) {
    case 528:
        if (actor) actor->moveDown();
        listen(self, "Machines.switched", &switched);
        return;
    case 526:
    case 523:
        if (actor) actor->moveDown();
        return;
    case 509:
        listen(self, "Machines.pressed507", &pressed<507>);
        listen(self, "Machines.pressed853", &pressed<853>);
        return;
    case 507:
    case 853:
        listen(self, "Machines.pushed", &pushed);
        return;
    // An unlisted type is traced and gets no listener.
    default:
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no machine.");
    }
}

}  // namespace scripts::mechanisms
