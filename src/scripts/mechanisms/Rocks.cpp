/*
 * Drives rocks whose table row decides whether they roll or sink, whom they hurt and where they
 * are recycled. start finds the row and registers one update handler and the contact handlers it
 * needs. A rolling rock's handlers talk through script fields: tileContact stores floor and wall
 * hits in "_ActorHit" and "_FacingRight", and roll uses them on its next update. The floor hit is
 * consumed each time, so a rock counts as lying only while new floor contacts keep arriving.
 */
#include "scripts/mechanisms/Rocks.h"

#include "scripts/hazards/TouchKill.h"
#include "scripts/support/OwnActor.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptInput.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Trace.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scripts::mechanisms {

namespace {

using com::tessary::behavior::ActorScript;
using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptInput;
using com::tessary::behavior::ScriptScenes;
using com::tessary::models::Actor;
using com::tessary::models::PhysicsMode;
using com::tessary::models::actor::Collision;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.mechanisms.Rocks";
constexpr int PLAYERS_GROUP = 0;
constexpr int MIDDLE = 1;
constexpr const char* KILL = "_customEvent_KillPlayer";

enum class Bound { Scene, Screen };
struct Rock {
    int type;
    bool toTop;
    bool rides;    // the rider listener
    bool kills;    // the touch-kill handler
    bool rolls;    // falls, lands and rolls; else sinks
    bool landing;  // shake and dust when it lands
    Bound bound;
};
// A row's position is also the template argument of its handlers. Type 1234 rolls and answers
// riders, 1198 rolls and kills on touch, and 1247 has each flag off, so it only sinks.
constexpr Rock rocks[] = {
    {1234, true, true, false, true, true, Bound::Scene},
    {1198, true, false, true, true, false, Bound::Screen},
    {1247, false, false, false, false, false, Bound::Scene},
};

std::shared_ptr<Actor> own(Script& self) { return support::OwnActor::of(self); }

bool flag(Script& self, const char* field) { return self.getFieldByName(field).toBool(); }
void set(Script& self, const char* field, bool value) { self.setFieldByName(field, rt::Dynamic(value)); }

// An actor value tested as a flag: the boolean true or the text "true".
bool truth(const rt::Dynamic& value) { return value.isBool() ? value.boolValue() : value.toString() == "true"; }

// The result points into rocks, which lets start work out the row's index from it; an unknown type
// gives null.
const Rock* rowOf(int type) {
    for (const Rock& r : rocks) {
        if (r.type == type) return &r;
    }
    return nullptr;
}

// The bound picks the height that the rock's screen position is measured against. With a scene 960
// high and a view 480 high, a rock at screen y 500 is recycled under Screen but kept under Scene.
void recycleBelow(const std::shared_ptr<Actor>& rock, Bound bound) {
    const int limit = bound == Bound::Scene ? ScriptScenes::getSceneHeight() : ScriptCamera::getScreenHeight();
    if (rock->getScreenY() > limit) ScriptActors::recycleActor(rock);
}

// Only notes what the contact tells and leaves speeds to roll. Floor and wall are tested
// separately, so a contact flagged as both stores both.
rt::Dynamic tileContact(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<Collision>();
    if (!hit || !hit->thisCollidedWithTile) return rt::Dynamic();
    // Only a contact from below counts as lying: a wall hit in mid-air turns the rock but does not
    // end its fall.
    if (hit->thisFromBottom) set(self, "_ActorHit", true);
    if (hit->thisFromLeft) {
        set(self, "_FacingRight", true);
    } else if (hit->thisFromRight) {
        set(self, "_FacingRight", false);
    }
    return rt::Dynamic();
}

// The puffs start near the middle of the rock's bottom edge: a 40 by 40 rock at (100, 200) puts
// them at (119, 238).
void puffs(const Actor& rock) {
    const double x = rock.getX(false) + rock.getWidth() / 2 - 1;
    const double y = rock.getY(false) + rock.getHeight() - 2;
    // The puffs differ only in sideways speed; a failed one is traced and the rest are still made.
    for (double speed : {-2.0, 2.0, 1.0}) {
        auto dust = support::OwnActor::as(ScriptActors::createRecycledActor(ScriptActors::getActorType(Rocks::DUST), x, y, MIDDLE));
        if (!dust) {
            RT_TRACE(kClass, "No dust puff " + std::to_string(Rocks::DUST) + " was made.");
            continue;
        }
        dust->setYVelocity(-1);
        dust->setXVelocity(speed);
    }
}

template <std::size_t Row>
rt::Dynamic roll(Script& self, std::vector<rt::Dynamic>&) {
    const Rock& row = rocks[Row];
    auto rock = own(self);
    if (!rock) return rt::Dynamic();
    // The flag is read, then cleared for the next step. Left set, it would keep a rock rolling on
    // through the air after it had passed the floor's edge.
    const bool lies = flag(self, "_ActorHit");
    set(self, "_ActorWasHit", lies);
    set(self, "_ActorHit", false);
    if (!lies) {
        rock->setYVelocity(Rocks::FALL_SPEED);
        rock->setXVelocity(0);
        // Armed on each falling step and disarmed on the first lying one, so a landing shakes and
        // raises dust once however long the rock then rolls.
        if (row.landing) set(self, "_CanShake", true);
    } else {
        if (row.landing && flag(self, "_CanShake")) {
            // Only a rock in view shakes the screen, while the dust is made in either case.
            if (rock->isOnScreen()) ScriptCamera::startShakingScreen(0.004, 0.1);
            puffs(*rock);
            set(self, "_CanShake", false);
        }
        rock->setXVelocity(0);
        // Simple physics reports no contact with a floor the rock only lies
        // on: without a push down it would "land" every other step, raising
        // dust each time and rolling at half speed.
        rock->setYVelocity(rock->physicsMode == PhysicsMode::SIMPLE_PHYSICS ? Rocks::PRESS_SPEED : 0);
        // A wall on the rock's left has stored true here, so the rock now leaves it to the right
        // at 7, and a wall on its right sends it back at -7.
        const bool right = flag(self, "_FacingRight");
        rock->setXVelocity(right ? Rocks::ROLL_SPEED : -Rocks::ROLL_SPEED);
        rock->setAnimation(right ? "R" : "L");
    }
    // Checked last, so that nothing above works on a rock that has just been recycled.
    recycleBelow(rock, row.bound);
    return rt::Dynamic();
}

// Both speeds are written again on every update, so a change made in between does not last: the
// rock goes straight down at 1.5.
template <std::size_t Row>
rt::Dynamic drift(Script& self, std::vector<rt::Dynamic>&) {
    auto rock = own(self);
    if (!rock) return rt::Dynamic();
    rock->setXVelocity(0);
    rock->setYVelocity(Rocks::SINK_SPEED);
    recycleBelow(rock, rocks[Row].bound);
    return rt::Dynamic();
}

// Sides are seen from the rock and tested in order: left or right, then below, then top. A contact
// flagged as both side and top is therefore treated as a side hit and starts no ride.
rt::Dynamic ridden(Script& self, std::vector<rt::Dynamic>& args) {
    auto hit = args.empty() ? nullptr : args[0].as<Collision>();
    auto other = hit ? std::dynamic_pointer_cast<Actor>(hit->otherActor.lock()) : nullptr;
    if (!other || !ScriptActors::sameAsAny(rt::Dynamic(ScriptActors::getActorGroup(PLAYERS_GROUP)), rt::Dynamic(other->getType()),
                                           rt::Dynamic(other->getGroup())))
        return rt::Dynamic();
    auto rock = own(self);
    if (!rock) return rt::Dynamic();
    if (hit->thisFromLeft || hit->thisFromRight) {
        // Spares a player who is mostly above the rock. With the rock's top at 200, a player's top
        // at 190 gives 206 and is killed, while 180 gives 196 and is let off.
        if (other->isAlive() && other->getY(false) + Rocks::SIDE_MARGIN > rock->getY(false)) other->shout(KILL, nullptr);
        return rt::Dynamic();
    }
    if (hit->thisFromBottom) {
        if (other->isAlive()) other->shout(KILL, nullptr);
        return rt::Dynamic();
    }
    if (!hit->thisFromTop) return rt::Dynamic();
    auto player = std::dynamic_pointer_cast<Actor>(Actor::getLastCollidedActor());
    if (!player) return rt::Dynamic();
    // Holding any of these keys ends the ride: the flag is cleared and the player's speed is left
    // alone, so the rock does not hold back a step or jump.
    for (const char* key : {"Left", "Right", "Up", "Space"}) {
        if (ScriptInput::isKeyDown(key)) {
            player->setActorValue("RidingRock", rt::Dynamic(false));
            return rt::Dynamic();
        }
    }
    // Copied on each top contact rather than once, so the rider also follows when the rock turns
    // back.
    player->setXVelocity(rock->getXVelocity());
    player->setYVelocity(rock->getYVelocity());
    const bool facingRight = truth(player->getActorValue("Facing Right?"));
    // The speed is already passed on by now; only the start of a ride goes further, so the run
    // animation is not set again on every contact.
    if (truth(player->getActorValue("RidingRock"))) return rt::Dynamic();
    player->setActorValue("RidingRock", rt::Dynamic(true));
    player->setAnimation(facingRight ? "Run R" : "Run L");
    return rt::Dynamic();
}

// Both arrays get an entry for every row, though start takes each row from just one of them, so
// the same index fits either.
template <std::size_t... Rows>
constexpr auto rollers(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&roll<Rows>...};
}
template <std::size_t... Rows>
constexpr auto drifters(std::index_sequence<Rows...>) {
    return std::array<ScriptHandler::Body, sizeof...(Rows)>{&drift<Rows>...};
}
constexpr auto rolling = rollers(std::make_index_sequence<std::size(rocks)>());
constexpr auto sinking = drifters(std::make_index_sequence<std::size(rocks)>());

}  // namespace

void Rocks::start(Script& self, int actorTypeID) {
    const Rock* row = rowOf(actorTypeID);
    if (!row) {
        RT_TRACE(kClass, "Actor type " + std::to_string(actorTypeID) + " is no rock.");
        return;
    }
    // The distance from the table's start is the row number: type 1198 gives 1 and so picks
    // roll<1>.
    const auto index = static_cast<std::size_t>(row - rocks);
    auto rock = own(self);
    set(self, "_FacingRight", true);
    if (row->toTop && rock) rock->moveToTop();
    if (row->rides) self.addCollisionListener(rock, std::make_shared<ScriptHandler>("Rocks.ridden", 2, self, &ridden, true));
    if (row->kills) hazards::TouchKill::listen(self);
    // A sinking rock never reads the contact fields, so only rolling ones listen for tiles.
    if (row->rolls) {
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Rocks.roll", 2, self, rolling[index], true));
        self.addCollisionListener(rock, std::make_shared<ScriptHandler>("Rocks.tileContact", 2, self, &tileContact, true));
    } else {
        self.addWhenUpdatedListener(nullptr, std::make_shared<ScriptHandler>("Rocks.sink", 2, self, sinking[index], true));
    }
}

// start sets the direction to right, so this has to run after it to count. The rock takes the new
// direction on its next lying step, as a falling one has no sideways speed.
void Rocks::goLeft(Script& self, int) { set(self, "_FacingRight", false); }

}  // namespace scripts::mechanisms
