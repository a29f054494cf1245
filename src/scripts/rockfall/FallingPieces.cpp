/*
 * Handles contacts of the block and the end of the pieces it knocks loose. start hooks up
 * listeners by actor type: a block gets two for the same contacts, one looking for players and one
 * for pieces, and a piece gets a check on every update. Nothing is remembered between calls, so a
 * lasting contact pushes again or resets the fall speed with each report.
 */
#include "scripts/rockfall/FallingPieces.h"

#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Collision.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::rockfall {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.rockfall.FallingPieces";
constexpr int PLAYERS_GROUP = 0;

std::shared_ptr<Actor> own(Script& self) {
    auto* script = dynamic_cast<ActorScript*>(&self);
    return std::dynamic_pointer_cast<Actor>(script ? script->actor : nullptr);
}

std::shared_ptr<Collision> record(std::vector<rt::Dynamic>& args) { return args.empty() ? nullptr : args[0].as<Collision>(); }

// Null when the record is missing, when the other party is already gone or when it is not an
// Actor.
std::shared_ptr<Actor> other(const std::shared_ptr<Collision>& hit) {
    return hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
}

// True when the actor's type or its group is the wanted kind, so one test serves both listeners. A
// null actor never matches.
bool is(const rt::Dynamic& kind, const std::shared_ptr<Actor>& actor) {
    return actor && ScriptActors::sameAsAny(kind, rt::Dynamic(actor->getType()), rt::Dynamic(actor->getGroup()));
}

rt::Dynamic pushed(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = record(args);
    if (!is(rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)), other(hit))) return rt::Dynamic();
    auto block = own(self);
    if (!block) return rt::Dynamic();
    // The push goes away from the touched side: touched on its left, the block moves right. A
    // player standing on top touches neither side and pushes nothing.
    if (hit->thisFromLeft) {
        block->push(1, 0, FallingPieces::PUSH_MAGNITUDE);
    } else if (hit->thisFromRight) {
        block->push(-1, 0, FallingPieces::PUSH_MAGNITUDE);
    }
    return rt::Dynamic();
}

rt::Dynamic broke(Script&, std::vector<rt::Dynamic>& args) {
    if (!is(rt::Dynamic(ScriptActors::getActorType(FallingPieces::PIECE)), other(record(args)))) return rt::Dynamic();
    // The record decides whether a piece was hit, but the speed goes to the engine's last collided
    // actor.
    if (auto piece = std::dynamic_pointer_cast<Actor>(Actor::getLastCollidedActor())) piece->setYVelocity(FallingPieces::FALL_SPEED);
    return rt::Dynamic();
}

rt::Dynamic fell(Script& self, std::vector<rt::Dynamic>&) {
    auto piece = own(self);
    // Strictly below: in a scene 480 high a piece at y 480 stays and one at 481 is recycled.
    if (piece && piece->getY() > ScriptScenes::getSceneHeight()) ScriptActors::recycleActor(piece);
    return rt::Dynamic();
}

}  // namespace

void FallingPieces::start(Script& self, int actorTypeID) {
    auto actor = own(self);
    switch (actorTypeID) {
    case BLOCK:
        if (actor) actor->moveToBottom();
        self.addCollisionListener(actor, std::make_shared<ScriptHandler>("FallingPieces.pushed", 2, self, &pushed, true));
        self.addCollisionListener(actor, std::make_shared<ScriptHandler>("FallingPieces.broke", 2, self, &broke, true));
        return;
    case PIECE:
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("FallingPieces.fell", 2, self, &fell, true));
        return;
    default:
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no block or piece.");
    }
}

}  // namespace scripts::rockfall
