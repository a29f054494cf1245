// Script's listener registration: where each registration puts its
// function, and the record an actor script leaves on its own actor so that
// no list keeps a function of a script whose actor is gone.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/event/EventMaster.h"
#include "com/tessary/event/NativeListener.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/BodyData.h"
#include "com/tessary/models/physics/FixtureData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <box2d/box2d.h>

namespace com::tessary::behavior {

namespace {

using engine::SceneActorPtr;
using models::actor::GroupPtr;

// Traced as the scripting interface's own messages: from Script, naming
// the registering operation.
void traceFromScript(const char* operation, const std::string& text) {
    // The line number is that of this helper for every message, so only the operation name tells
    // which registration traced it.
    rt::trace(text, rt::PosInfos{"Script", __LINE__, "com.tessary.behavior.Script", operation});
}

std::string behaviorClassOf(const Script& script) {
    // The wrapper is held weakly. When it is gone the runtime class name stands in, and without
    // class information the message carries an empty name.
    if (auto owner = script.wrapper.lock()) return owner->classname;
    const rt::ClassInfo* info = script.getClass();
    return info ? info->fullName : std::string();
}

// Used where a null target has no fallback. The callers return right after it, so nothing is
// registered and the script runs on.
void traceNullTarget(const Script& script, const char* operation, const char* target) {
    traceFromScript(operation, "Error in " + behaviorClassOf(script) + ": Cannot add listener function to null " + target + ".");
}

// Null for a script that is not an actor script, and also for an actor script that has no actor.
// Callers take null to mean that there is nowhere to leave a record.
SceneActorPtr ownActor(const Script& script) {
    auto* actorScript = dynamic_cast<const ActorScript*>(&script);
    return actorScript ? actorScript->actor : nullptr;
}

// A list an actor or region leaves unmade until the first registration.
rt::ArrayPtr& made(rt::ArrayPtr& list) {
    // Works on a reference to the owner's field, so the new array is stored in the actor or region
    // itself. With a copy of the pointer, the first function would land in an array that the owner
    // never sees.
    if (!list) list = rt::Array::make();
    return list;
}

// The list under `key`, made when absent; null without a map (no scene).
rt::ArrayPtr listUnder(const rt::MapPtr& map, const rt::Dynamic& key) {
    if (!map) return nullptr;
    rt::ArrayPtr list = map->get(key).asArray();
    // The new list is stored before it is returned, so what the caller pushes is found under the
    // key afterwards. A later call with the same key gets the same list.
    if (!list) {
        list = rt::Array::make();
        map->set(key, list);
    }
    return list;
}

rt::MapPtr innerMapUnder(const rt::MapPtr& map, int key) {
    // Unlike listUnder, this does not test the map, so the caller must have checked it for null
    // first.
    rt::MapPtr inner = map->get(key).asMap();
    if (!inner) {
        inner = rt::Map::make(rt::Map::KeyKind::Int);
        map->set(key, inner);
    }
    return inner;
}

// Pushes, then records the pair on the registering actor script's actor.
void push(const Script& script, const rt::ArrayPtr& list, const rt::Dynamic& func) {
    // A null list means there is no live engine, or the engine lacks that list or map. The
    // registration is then dropped without a trace.
    if (!list) return;
    list->push(func);
    // The record goes to the actor of the registering script, not to the actor listened to. If a
    // script on actor A listens for the death of B, the function lies in B's list and the record
    // on A, so A can account for it when A goes first.
    if (SceneActorPtr own = ownActor(script)) own->registerListener(list, func);
}

// A scene-wide list of the live engine, or null while there is none.
template <rt::ArrayPtr Engine::*List>
rt::ArrayPtr engineList() {
    // The list is chosen at compile time by a pointer to an Engine member, which lets one body
    // serve every scene-wide list. Unlike made, it creates nothing: a list the engine has not set
    // up comes back null, and push ignores it.
    auto e = Script::liveEngine();
    return e ? (*e).*List : nullptr;
}

template <rt::MapPtr Engine::*Map>
rt::MapPtr engineMap() {
    // Same scheme as engineList, for the maps that listUnder and innerMapUnder search by key.
    auto e = Script::liveEngine();
    return e ? (*e).*Map : nullptr;
}

}  // namespace

void Script::addWhenCreatedListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    if (!actor) return traceNullTarget(*this, "addWhenCreatedListener", "actor");
    // The list belongs to the actor passed in, which need not be the script's own. There is no
    // fallback to the own actor here, so null is reported instead.
    push(*this, made(actor->whenCreatedListeners), func);
}

void Script::addWhenKilledListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    if (!actor) return traceNullTarget(*this, "addWhenKilledListener", "actor");
    push(*this, made(actor->whenKilledListeners), func);
}

void Script::addWhenUpdatedListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    // Null is a valid argument here and picks the target in steps: the given actor, else the
    // script's own actor, else the engine's scene-wide list. An actor script passing null
    // therefore hears its own actor's updates, while a scene script passing null hears the
    // scene's.
    SceneActorPtr target = actor ? actor : ownActor(*this);
    push(*this, target ? made(target->whenUpdatedListeners) : engineList<&Engine::whenUpdatedListeners>(), func);
}

void Script::addWhenDrawingListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    // Chooses its target in the same three steps as addWhenUpdatedListener, so null is not
    // reported here either.
    SceneActorPtr target = actor ? actor : ownActor(*this);
    push(*this, target ? made(target->whenDrawingListeners) : engineList<&Engine::whenDrawingListeners>(), func);
}

void Script::addActorEntersRegionListener(const std::shared_ptr<engine::SceneRegion>& region, const rt::Dynamic& func) {
    if (!region) return traceNullTarget(*this, "addActorEntersRegionListener", "region");
    push(*this, made(region->whenActorEntersListeners), func);
}

void Script::addActorExitsRegionListener(const std::shared_ptr<engine::SceneRegion>& region, const rt::Dynamic& func) {
    if (!region) return traceNullTarget(*this, "addActorExitsRegionListener", "region");
    push(*this, made(region->whenActorExitsListeners), func);
}

void Script::addActorPositionListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    if (!actor) return traceNullTarget(*this, "addActorPositionListener", "actor");
    push(*this, made(actor->positionListeners), func);
    // Counts registrations, not distinct functions: adding the same function twice raises it by
    // two. It is raised on the actor listened to, beside the list it counts.
    ++actor->positionListenerCount;
}

void Script::addActorTypeGroupPositionListener(int key, const rt::Dynamic& func) {
    // Scene-wide lists keyed by the type or group number. Without a live engine the map is null,
    // listUnder passes that on and push drops the call.
    push(*this, listUnder(engineMap<&Engine::typeGroupPositionListeners>(), key), func);
}

void Script::addCollisionListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    if (!actor) return traceNullTarget(*this, "addCollisionListener", "actor");
    push(*this, made(actor->collisionListeners), func);
    // Raised on the actor listened to, whichever script registers. addSceneCollisionListener
    // raises the same counter on the registering script's actor instead.
    ++actor->collisionListenerCount;
}

// Both inner maps are made so that the dispatch finds either order; the
// list lies under [key1][key2] only.
void Script::addSceneCollisionListener(int key1, int key2, const rt::Dynamic& func) {
    rt::MapPtr lists = engineMap<&Engine::collisionListeners>();
    // innerMapUnder uses the map without testing it, so this return has to come first.
    if (!lists) return;
    rt::MapPtr first = innerMapUnder(lists, key1);
    // Called only for its side effect. With keys 3 and 5, the function goes into the list under
    // [3][5], and [5] is made as an empty map if it was absent. With equal keys this finds the map
    // made just before and changes nothing.
    innerMapUnder(lists, key2);
    rt::ArrayPtr list = listUnder(first, key2);
    list->push(func);
    // Does the work of push by hand, because the own actor's counter must go up along with the
    // record. A script without an actor still gets its function into the list, but no counter
    // changes.
    if (SceneActorPtr own = ownActor(*this)) {
        ++own->collisionListenerCount;
        own->registerListener(list, func);
    }
}

void Script::addKeyStateListener(const std::string& key, const rt::Dynamic& func) {
    auto e = liveEngine();
    // The map is tested here as well as the engine, so that the flag below is raised only after
    // there was a map to register in.
    if (!e || !e->whenKeyPressedListeners) return;
    push(*this, listUnder(e->whenKeyPressedListeners, key), func);
    // Set on each registration and never lowered by this method.
    e->hasKeyPressedListeners = true;
}

// This and the other scene-wide input registrations take no target, so there is no null to report:
// without a live engine the function is dropped silently. The same function may be added more than
// once.
void Script::addAnyKeyPressedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenAnyKeyPressedListeners>(), func); }
void Script::addAnyKeyReleasedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenAnyKeyReleasedListeners>(), func); }
void Script::addAnyGamepadPressedListener(const rt::Dynamic& func) {
    push(*this, engineList<&Engine::whenAnyGamepadPressedListeners>(), func);
}
void Script::addAnyGamepadReleasedListener(const rt::Dynamic& func) {
    push(*this, engineList<&Engine::whenAnyGamepadReleasedListeners>(), func);
}
void Script::addMousePressedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenMousePressedListeners>(), func); }
void Script::addMouseReleasedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenMouseReleasedListeners>(), func); }
void Script::addMouseMovedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenMouseMovedListeners>(), func); }
void Script::addMouseDraggedListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenMouseDraggedListeners>(), func); }

void Script::addMouseOverActorListener(const SceneActorPtr& actor, const rt::Dynamic& func) {
    // Hover is tied to one actor, so a null actor is reported here and does not fall back to the
    // script's own.
    if (!actor) return traceNullTarget(*this, "addMouseOverActorListener", "actor");
    push(*this, made(actor->mouseOverListeners), func);
}

void Script::addPauseListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenPausedListeners>(), func); }
void Script::addFocusChangeListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenFocusChangedListeners>(), func); }
void Script::addSwipeListener(const rt::Dynamic& func) { push(*this, engineList<&Engine::whenSwipedListeners>(), func); }

void Script::addSoundListener(const rt::Dynamic& obj, const rt::Dynamic& func) {
    // One entry point serves two maps. A Sound object is itself the key, so its listeners follow
    // that sound; any other value is converted to a channel number, so 2 registers for whatever
    // belongs to channel 2.
    if (obj.as<models::Sound>()) {
        push(*this, listUnder(engineMap<&Engine::soundListeners>(), obj), func);
    } else {
        push(*this, listUnder(engineMap<&Engine::channelListeners>(), obj.toInt()), func);
    }
}

void Script::addWhenTypeGroupCreatedListener(const rt::Dynamic& obj, const rt::Dynamic& func) {
    // The object is used as the key just as it was passed, without the conversion addSoundListener
    // applies to channels. Whoever looks the list up must use an equal key.
    push(*this, listUnder(engineMap<&Engine::whenTypeGroupCreatedListeners>(), obj), func);
}

void Script::addWhenTypeGroupKilledListener(const rt::Dynamic& obj, const rt::Dynamic& func) {
    push(*this, listUnder(engineMap<&Engine::whenTypeGroupDiesListeners>(), obj), func);
}

namespace {
void addNative(int metaType, int type, const rt::Dynamic& func) {
    // The list holds a listener object that joins the function with its category and type, not the
    // bare function as the other lists do. The public methods below differ only in the category
    // they pass.
    if (rt::ArrayPtr list = engineList<&Engine::nativeListeners>())
        list->push(std::make_shared<event::NativeListener>(metaType, type, func));
}
}  // namespace

void Script::addMobileAdListener(int type, const rt::Dynamic& func) { addNative(event::EventMaster::TYPE_ADS, type, func); }
void Script::addGameCenterListener(int type, const rt::Dynamic& func) { addNative(event::EventMaster::TYPE_GAMECENTER, type, func); }
void Script::addMobileKeyboardListener(int type, const rt::Dynamic& func) { addNative(event::EventMaster::TYPE_KEYBOARD, type, func); }

void Script::addPropertyChangeListener(const std::string& propertyKey, const std::optional<std::string>& propertyKey2,
                                       const rt::Dynamic& func) {
    // These lists belong to the script itself, not to the engine, so registering works without a
    // live engine. The map is made on first use.
    if (!propertyChangeListeners) propertyChangeListeners = rt::Map::make();
    rt::ArrayPtr first = listUnder(propertyChangeListeners, propertyKey);
    // A second key means the function compares two properties and must be found under either one.
    // Without it this stays null, and the function lies in one list only.
    rt::ArrayPtr second = propertyKey2 ? listUnder(propertyChangeListeners, *propertyKey2) : nullptr;
    first->push(func);
    if (second) {
        second->push(func);
        if (!equalityPairs) equalityPairs = rt::Map::make(rt::Map::KeyKind::Object);
        // Keyed by the function, so that both lists can be reached from it. For keys "x" and "y",
        // f is pushed under each, and the entry for f holds the x list and then the y list.
        // Registering f again with other keys replaces this entry.
        equalityPairs->set(func, rt::Array::of({first, second}));
    }
    if (SceneActorPtr own = ownActor(*this)) {
        own->registerListener(first, func);
        // A record names a single list, so a function lying in two lists needs two records on the
        // actor.
        if (second) own->registerListener(second, func);
    }
    checkProperties = true;
}

// Drops the property listeners only; functions registered on actors, regions or the engine stay in
// their lists. A fresh map is put in place and the old lists are not emptied, so a holder of such
// a list still sees its contents.
void Script::clearListeners() { propertyChangeListeners = rt::Map::make(); }

GroupPtr Script::internalGetGroup(const SceneActorPtr& actor, b2Fixture* shape, const models::actor::CollisionPtr& collision) {
    auto e = liveEngine();
    if (!e) return nullptr;
    // Without physics there are no fixtures to ask, so the collision record answers and the shape
    // is ignored.
    if (Engine::NO_PHYSICS) {
        if (!collision) return nullptr;
        // Picks the side by identity: if the actor is the collision's actorA, groupA is returned,
        // otherwise groupB. A null actor therefore gets groupB.
        const bool first = actor && collision->actorA.lock() == actor;
        return e->getGroup(first ? collision->groupA : collision->groupB);
    }
    // With physics on, the group normally comes from the fixture. Without one, the actor's own
    // group is the nearest answer, and null is returned when there is no actor either.
    if (!shape) {
        traceFromScript("internalGetGroup", "internalGetGroup - Warning - null shape passed in");
        return actor ? e->getGroup(actor->groupID, actor) : nullptr;
    }
    const models::physics::FixtureData* data = models::physics::FixtureData::of(shape);
    // A fixture without data is treated as one that inherits its group from the owner.
    const int groupID = data ? data->groupID : models::physics::FixtureData::OWNER_GROUP;
    // A group set on the fixture wins over its owner's. If the fixture says 7 and the actor is in
    // group 2, the result is group 7; only OWNER_GROUP leads on to the body.
    if (groupID != models::physics::FixtureData::OWNER_GROUP) return e->getGroup(groupID);
    const models::physics::BodyData* body = models::physics::BodyData::of(shape->GetBody());
    // The body's link to its actor is weak, so an actor already gone ends in the warning below,
    // just like a body without data.
    if (SceneActorPtr owner = body ? body->actor.lock() : nullptr) return e->getGroup(owner->groupID);
    traceFromScript("internalGetGroup", "internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body");
    return e->getGroup(models::physics::FixtureData::OWNER_GROUP);
}

namespace {
// Fixtures have no by-name form, so by name the shape is always missing.
rt::Dynamic internalGetGroupByName(rt::Object* self, std::vector<rt::Dynamic>& args) {
    auto& script = static_cast<Script&>(*self);
    // Missing arguments become null instead of failing. The second one is skipped, so with physics
    // on a call by name takes the null-shape path: it traces the warning and yields the actor's
    // group. With physics off the third argument, the collision, decides.
    auto actor = args.empty() ? nullptr : args[0].as<engine::SceneActor>();
    auto collision = args.size() > 2 ? args[2].as<models::actor::Collision>() : nullptr;
    return script.internalGetGroup(actor, nullptr, collision);
}
}  // namespace

void Script::declareListenerMethods(rt::ClassBuilder<Script>& table) {
    // The strings are the names by which these methods are found at run time, so renaming a C++
    // method must leave its string alone. internalGetGroup needs an adapter because of its raw
    // fixture parameter.
    table.method<&Script::clearListeners>("clearListeners")
        .methodAdapter("internalGetGroup", 3, &internalGetGroupByName)
        .method<&Script::addMobileKeyboardListener>("addMobileKeyboardListener")
        .method<&Script::addMobileAdListener>("addMobileAdListener")
        .method<&Script::addGameCenterListener>("addGameCenterListener")
        .method<&Script::addWhenCreatedListener>("addWhenCreatedListener")
        .method<&Script::addWhenKilledListener>("addWhenKilledListener")
        .method<&Script::addWhenUpdatedListener>("addWhenUpdatedListener")
        .method<&Script::addWhenDrawingListener>("addWhenDrawingListener")
        .method<&Script::addActorEntersRegionListener>("addActorEntersRegionListener")
        .method<&Script::addActorExitsRegionListener>("addActorExitsRegionListener")
        .method<&Script::addActorPositionListener>("addActorPositionListener")
        .method<&Script::addActorTypeGroupPositionListener>("addActorTypeGroupPositionListener")
        .method<&Script::addCollisionListener>("addCollisionListener")
        .method<&Script::addSceneCollisionListener>("addSceneCollisionListener")
        .method<&Script::addKeyStateListener>("addKeyStateListener")
        .method<&Script::addAnyKeyPressedListener>("addAnyKeyPressedListener")
        .method<&Script::addAnyKeyReleasedListener>("addAnyKeyReleasedListener")
        .method<&Script::addAnyGamepadPressedListener>("addAnyGamepadPressedListener")
        .method<&Script::addAnyGamepadReleasedListener>("addAnyGamepadReleasedListener")
        .method<&Script::addMousePressedListener>("addMousePressedListener")
        .method<&Script::addMouseReleasedListener>("addMouseReleasedListener")
        .method<&Script::addMouseMovedListener>("addMouseMovedListener")
        .method<&Script::addMouseDraggedListener>("addMouseDraggedListener")
        .method<&Script::addMouseOverActorListener>("addMouseOverActorListener")
        .method<&Script::addPauseListener>("addPauseListener")
        .method<&Script::addFocusChangeListener>("addFocusChangeListener")
        .method<&Script::addSwipeListener>("addSwipeListener")
        .method<&Script::addSoundListener>("addSoundListener")
        .method<&Script::addWhenTypeGroupCreatedListener>("addWhenTypeGroupCreatedListener")
        .method<&Script::addWhenTypeGroupKilledListener>("addWhenTypeGroupKilledListener")
        .method<&Script::addMultiTouchStartListener>("addMultiTouchStartListener")
        .method<&Script::addMultiTouchMoveListener>("addMultiTouchMoveListener")
        .method<&Script::addMultiTouchEndListener>("addMultiTouchEndListener")
        .method<&Script::addPropertyChangeListener>("addPropertyChangeListener");
}

}  // namespace com::tessary::behavior
