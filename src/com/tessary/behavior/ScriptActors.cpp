/*
 * Provides the actor, actor type, group and region functions that scripts call as statics of
 * Script, along with switches for continuous collision. Requests about the running scene go to the
 * live engine, while actor types come from Data and need no engine. Creation functions that return
 * an object also store it in Script's last-created fields, where the matching getters read it. The
 * collision switches act on the physics world and body, or on a flag of the actor when
 * Engine::NO_PHYSICS is set.
 */
#include "com/tessary/behavior/ScriptActors.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/TypeCast.h"

#include <box2d/box2d.h>

namespace com::tessary::behavior {

using models::PhysicsMode;

namespace {

// Null is stored as well, so after a failed creation getLastCreatedActor gives null and not an
// older actor. The reference is held until the next creation or Script::resetStatics.
ScriptActors::ActorPtr remember(ScriptActors::ActorPtr actor) {
    Script::lastCreatedActor = actor;
    return actor;
}

// The field has the actor pointer type, so the region is stored as its base and
// getLastCreatedRegion has to cast it back.
ScriptActors::RegionPtr rememberRegion(ScriptActors::RegionPtr region) {
    Script::lastCreatedRegion = region;
    return region;
}

// The result is borrowed from the engine: the caller must keep its shared pointer to the engine
// while using it. Null when there is no engine or it has no world.
engine::PhysicsWorld* worldOf(Engine* e) { return e ? e->world.get() : nullptr; }

}  // namespace

// ---- actors ----

ScriptActors::ActorPtr ScriptActors::createActor(const TypePtr& type, double x, double y, int layer) {
    auto e = Script::liveEngine();
    return remember(e ? e->createActorOfType(type, x, y, layer) : nullptr);
}

ScriptActors::ActorPtr ScriptActors::createRecycledActor(const TypePtr& type, double x, double y, int layerOrder) {
    auto e = Script::liveEngine();
    // A recycled actor counts as last created just as one from createActor does.
    return remember(e ? e->getRecycledActorOfType(type, x, y, layerOrder) : nullptr);
}

ScriptActors::ActorPtr ScriptActors::createRecycledActorOnLayer(const TypePtr& type, double x, double y, const LayerPtr& layer) {
    auto e = Script::liveEngine();
    // Clears the last-created actor too, in line with the other creation functions.
    if (!e) return remember(nullptr);
    if (!layer) RT_TRACE("com.tessary.behavior.Script", std::string("No layer given to createRecycledActorOnLayer; assuming top layer"));
    // A missing layer is traced but does not stop the creation. A layer whose ID is 3 passes 3; a
    // null layer passes whatever getTopLayer returns.
    return remember(e->getRecycledActorOfTypeOnLayer(type, x, y, layer ? layer->getLayerID() : e->getTopLayer()));
}

// Nothing is returned and the last-created actor stays as it was.
void ScriptActors::createActorInNextScene(const TypePtr& type, double x, double y, int layer) {
    if (auto e = Script::liveEngine()) e->createActorInNextScene(type, x, y, layer);
}

void ScriptActors::recycleActor(const ActorPtr& actor) {
    if (auto e = Script::liveEngine()) e->recycleActor(actor);
}

ScriptActors::ActorPtr ScriptActors::getActor(int actorID) {
    auto e = Script::liveEngine();
    return e ? e->getActor(actorID) : nullptr;
}

ScriptActors::ActorPtr ScriptActors::getLastCreatedActor() { return Script::lastCreatedActor; }

ScriptActors::TypePtr ScriptActors::getActorType(int actorTypeID) {
    return rt::TypeCast::cast<models::actor::ActorType>(Data::get()->resource(actorTypeID));
}

ScriptActors::TypePtr ScriptActors::getActorTypeByName(const std::string& typeName) {
    // A resource of another kind under this name gives null, because the cast checks the actual
    // type.
    return std::dynamic_pointer_cast<models::actor::ActorType>(Data::get()->resourceByName(typeName));
}

rt::ArrayPtr ScriptActors::getAllActorTypes() {
    // The list is made anew on each call, so a script may change it without altering what Data
    // holds; the types in it are shared.
    auto list = rt::Array::make();
    for (const TypePtr& type : Data::get()->getAllActorTypes()) list->push(type);
    return list;
}

rt::ArrayPtr ScriptActors::getActorsOfType(const TypePtr& type) {
    auto e = Script::liveEngine();
    // No engine gives an empty list, not null, so a script can loop over the result without a
    // test.
    return e ? e->getActorsOfType(type) : rt::Array::make();
}

ScriptActors::GroupPtr ScriptActors::getActorGroup(int groupID) {
    auto e = Script::liveEngine();
    return e ? e->getGroup(groupID) : nullptr;
}

ScriptActors::GroupPtr ScriptActors::getGroupByName(const std::string& groupName) {
    auto e = Script::liveEngine();
    return e ? e->getGroupByName(groupName) : nullptr;
}

bool ScriptActors::sameAs(const rt::Dynamic& o, const rt::Dynamic& o2) { return o == o2; }

// One match is enough: an `o` equal to the group gives true even when the type differs.
bool ScriptActors::sameAsAny(const rt::Dynamic& o, const rt::Dynamic& type, const rt::Dynamic& group) {
    return o == type || o == group;
}

// ---- continuous collision ----

void ScriptActors::makeActorNotPassThroughTerrain(const ActorPtr& actor) {
    // With a physics world there are two levels: a switch for the whole world and a bullet mark on
    // each body. Without one, a flag on the actor takes their place.
    if (!Engine::NO_PHYSICS) {
        auto e = Script::liveEngine();
        // The world switch goes on first and whatever the actor's mode is; the bullet mark below
        // is only for actors in normal physics that have a body.
        if (auto* world = worldOf(e.get())) world->setContinuousPhysics(true);
        if (actor && actor->physicsMode == PhysicsMode::NORMAL_PHYSICS)
            if (b2Body* body = actor->physicsBody()) body->SetBullet(true);
        return;
    }
    // Only simple-physics actors take the flag; a null actor or one in another mode is left alone.
    if (actor && actor->physicsMode == PhysicsMode::SIMPLE_PHYSICS) actor->continuousCollision = true;
}

// Reverses makeActorNotPassThroughTerrain for one actor, and turns the world switch off only when
// no other actor's body still needs it.
void ScriptActors::makeActorPassThroughTerrain(const ActorPtr& actor) {
    if (!Engine::NO_PHYSICS) {
        if (!actor || actor->physicsMode != PhysicsMode::NORMAL_PHYSICS) return;
        // The mark has to be cleared before the scan below; otherwise this actor's own body would
        // be found as a bullet and the world switch would stay on.
        if (b2Body* body = actor->physicsBody()) body->SetBullet(false);
        auto e = Script::liveEngine();
        if (!e) return;
        if (e->allActors)
            for (const ActorPtr& other : e->allActors->values()) {
                b2Body* body = other ? other->physicsBody() : nullptr;
                // Example: A and B are both bullets. Releasing A finds B and returns with the
                // switch still on; releasing B later finds none and reaches the line that turns it
                // off.
                if (body && body->IsBullet()) return;
            }
        // Reached when no listed body is a bullet, or when the engine has no actor map to scan.
        if (auto* world = worldOf(e.get())) world->setContinuousPhysics(false);
        return;
    }
    if (actor && actor->physicsMode == PhysicsMode::SIMPLE_PHYSICS) actor->continuousCollision = false;
}

// Sets the world switch alone and marks no body. A later makeActorPassThroughTerrain on a
// normal-physics actor that finds no bullets turns it off again.
void ScriptActors::enableContinuousCollisions() {
    auto e = Script::liveEngine();
    if (auto* world = worldOf(e.get())) world->setContinuousPhysics(true);
}

// ---- regions ----

ScriptActors::RegionPtr ScriptActors::createBoxRegion(double x, double y, double w, double h) {
    auto e = Script::liveEngine();
    // As with actors, a null result replaces the region remembered before.
    return rememberRegion(e ? e->createBoxRegion(x, y, w, h) : nullptr);
}

ScriptActors::RegionPtr ScriptActors::createCircularRegion(double x, double y, double r) {
    auto e = Script::liveEngine();
    return rememberRegion(e ? e->createCircularRegion(x, y, r) : nullptr);
}

ScriptActors::RegionPtr ScriptActors::getLastCreatedRegion() {
    // Null when no region has been remembered since the last reset.
    return std::dynamic_pointer_cast<engine::SceneRegion>(Script::lastCreatedRegion);
}

ScriptActors::RegionPtr ScriptActors::getRegion(int regionID) {
    auto e = Script::liveEngine();
    return e ? e->getRegion(regionID) : nullptr;
}

rt::ArrayPtr ScriptActors::getAllRegions() {
    auto list = rt::Array::make();
    auto e = Script::liveEngine();
    if (!e || !e->getRegions()) return list;
    // The map's values are typed as actors, so each is cast and an entry that is not a region is
    // left out.
    for (const ActorPtr& entry : e->getRegions()->values())
        if (auto region = std::dynamic_pointer_cast<engine::SceneRegion>(entry)) list->push(region);
    return list;
}

rt::ArrayPtr ScriptActors::getActorsInRegion(const RegionPtr& region) {
    auto list = rt::Array::make();
    auto e = Script::liveEngine();
    if (!region) return list;
    // One entry is pushed for each ID, whether or not an actor is found, so callers must allow for
    // nulls. With IDs 4 and 9 and no engine, the list is [null, null].
    for (int ID : region->containedActorIDs()) list->push(e ? e->getActor(ID) : nullptr);
    return list;
}

bool ScriptActors::isInRegion(const ActorPtr& actor, const RegionPtr& region) {
    auto e = Script::liveEngine();
    return e && e->isInRegion(actor, region);
}

void ScriptActors::removeRegion(int regionID) {
    if (auto e = Script::liveEngine()) e->removeRegion(regionID);
}

void ScriptActors::declareStatics(rt::ClassBuilder<Script>& table) {
    // Called while Script's own table is being built, so these names become statics of Script and
    // not of ScriptActors. A new function here stays out of scripts' reach by name until it is
    // added to this chain.
    table.staticMethod<&ScriptActors::createActor>("createActor")
        .staticMethod<&ScriptActors::createRecycledActor>("createRecycledActor")
        .staticMethod<&ScriptActors::createRecycledActorOnLayer>("createRecycledActorOnLayer")
        .staticMethod<&ScriptActors::createActorInNextScene>("createActorInNextScene")
        .staticMethod<&ScriptActors::recycleActor>("recycleActor")
        .staticMethod<&ScriptActors::getActor>("getActor")
        .staticMethod<&ScriptActors::getLastCreatedActor>("getLastCreatedActor")
        .staticMethod<&ScriptActors::getActorType>("getActorType")
        .staticMethod<&ScriptActors::getActorTypeByName>("getActorTypeByName")
        .staticMethod<&ScriptActors::getAllActorTypes>("getAllActorTypes")
        .staticMethod<&ScriptActors::getActorsOfType>("getActorsOfType")
        .staticMethod<&ScriptActors::getActorGroup>("getActorGroup")
        .staticMethod<&ScriptActors::getGroupByName>("getGroupByName")
        .staticMethod<&ScriptActors::sameAs>("sameAs")
        .staticMethod<&ScriptActors::sameAsAny>("sameAsAny")
        .staticMethod<&ScriptActors::makeActorNotPassThroughTerrain>("makeActorNotPassThroughTerrain")
        .staticMethod<&ScriptActors::makeActorPassThroughTerrain>("makeActorPassThroughTerrain")
        .staticMethod<&ScriptActors::enableContinuousCollisions>("enableContinuousCollisions")
        .staticMethod<&ScriptActors::createBoxRegion>("createBoxRegion")
        .staticMethod<&ScriptActors::createCircularRegion>("createCircularRegion")
        .staticMethod<&ScriptActors::getLastCreatedRegion>("getLastCreatedRegion")
        .staticMethod<&ScriptActors::getRegion>("getRegion")
        .staticMethod<&ScriptActors::getAllRegions>("getAllRegions")
        .staticMethod<&ScriptActors::getActorsInRegion>("getActorsInRegion")
        .staticMethod<&ScriptActors::isInRegion>("isInRegion")
        .staticMethod<&ScriptActors::removeRegion>("removeRegion");
}

}  // namespace com::tessary::behavior
