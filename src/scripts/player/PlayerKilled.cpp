#include "scripts/generated/Design_538_538_PlayerKilled.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Trace.h"
#include "scripts/movement/MovementKit.h"

#include <string>

// The player's death: the first death event outside a scene switch puts the
// death actor of that way of dying at the player's place, facing as the
// player faced, and recycles the player. What follows (counting, the
// reload) is the death actor's own business.

namespace scripts {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;

struct Way {
    int deathType;
    const char* facingRight;
    const char* facingLeft;
    int secondType;  // -1: none
};
enum WayIndex { BURN, DROWN, ELEC, LAVA, SAND, KILL, KILL_LASER };
constexpr Way ways[] = {
    {817, "1", "2", -1},  {658, "1", "2", -1},  {907, "1", "2", -1},  {784, "1", "2", -1},
    {1222, "1", "2", -1}, {511, "1", "3", 517}, {511, "1", "3", 910},
};

// The type, or null with a trace naming it: the content lacks it.
ScriptActors::TypePtr typeOrTrace(int id) {
    auto type = ScriptActors::getActorType(id);
    if (!type) RT_TRACE("scripts.Design_538_538_PlayerKilled", "Player Killed: no actor type " + std::to_string(id) + " in the content");
    return type;
}

}  // namespace

void Design_538_538_PlayerKilled::_customEvent_Burn() { die(BURN); }
void Design_538_538_PlayerKilled::_customEvent_Drown() { die(DROWN); }
void Design_538_538_PlayerKilled::_customEvent_Elec() { die(ELEC); }
void Design_538_538_PlayerKilled::_customEvent_Lava() { die(LAVA); }
void Design_538_538_PlayerKilled::_customEvent_Sand() { die(SAND); }
void Design_538_538_PlayerKilled::_customEvent_KillPlayer() { die(KILL); }
void Design_538_538_PlayerKilled::_customEvent_KillPlayerLaser() { die(KILL_LASER); }

void Design_538_538_PlayerKilled::die(int way) {
    if (ScriptScenes::isTransitioning()) return;
    if (_Dead) return;
    // Set before anything is made: an event sent while the death actor comes
    // to life finds the player already dead.
    _Dead = true;
    const Way& row = ways[way];
    // Held: recycling the player lets go of the script's link to it.
    const auto self = std::dynamic_pointer_cast<Actor>(actor);
    if (!self) return;
    auto type = typeOrTrace(row.deathType);
    if (type) ScriptActors::createRecycledActor(type, self->getX(), self->getY(), Script::BACK);
    const bool facingRight = movement::MovementKit::isTrue(self->getActorValue("Facing Right?"));
    if (type) {
        if (auto body = std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor())) {
            body->setAnimation(facingRight ? row.facingRight : row.facingLeft);
            body->setActorValue("Facing Right?", rt::Dynamic(facingRight));
        }
    }
    if (row.secondType >= 0) {
        if (auto secondType = typeOrTrace(row.secondType)) {
            ScriptActors::createRecycledActor(secondType, 0, 0, Script::FRONT);
            if (auto second = std::dynamic_pointer_cast<Actor>(ScriptActors::getLastCreatedActor())) {
                second->setX(self->getXCenter() - second->getWidth() * 0.5);
                second->setY(self->getYCenter() + 8 - second->getHeight() * 0.5);
            }
        }
    }
    ScriptActors::recycleActor(self);
}

}  // namespace scripts
