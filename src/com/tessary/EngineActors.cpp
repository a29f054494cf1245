// Making actors from placements and types, handing recycled ones out again,
// taking actors out of play, and finding them by ID, type and group.
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/LoopTimer.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "com/tessary/models/scene/DeferredActor.h"
#include "framework/display/DisplayObjectContainer.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "runtime/TypeCast.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace com::tessary {

namespace {

// Builds actors from placements or types, pools them per type ID, and brings parked ones back
// before making new ones. createActor enters a new actor in the ID, type and pool tables;
// createActorOfType adds script start and listeners. recycleActor parks an actor but keeps its ID,
// pool place and body, so that getRecycledActorOfTypeOnLayer can undo the parking, while
// removeActor and optimizePool take it out for good. All of them work on allActors, the pool lists
// and poolLooks, which have to agree with each other.
constexpr const char* kClass = "com.tessary.Engine";
using models::PhysicsMode;
using models::actor::Group;
using models::actor::Sprite;

// The mode alone does not promise a body, so physicsBody() may be used unchecked only after this
// returned true.
bool isRigid(const Engine::ActorPtr& actor) { return actor->physicsMode == PhysicsMode::NORMAL_PHYSICS && actor->physicsBody(); }

// The list under `key`, made empty first when there is none.
rt::ArrayPtr listUnder(const rt::MapPtr& map, int key) {
    rt::ArrayPtr list = map->get(key).asArray();
    if (!list) {
        list = rt::Array::make();
        map->set(key, list);
    }
    return list;
}

// Takes every listener off the actor: its registrations in other lists and
// its own lists, the created list too, which a later life must not inherit
// (it would run the old life's code and grow with every reuse).
void dropListeners(engine::SceneActor& actor) {
    actor.removeAllListeners();
    actor.resetListeners();
    if (actor.whenCreatedListeners) actor.whenCreatedListeners->clear();
}

}  // namespace

// Builds and registers the actor but does not itself start scripts or run creation listeners;
// createActorOfType does that once this returns. A missing placement, type or scene table, or a
// factory failure, gives null before anything is registered.
Engine::ActorPtr Engine::createActor(const std::shared_ptr<models::scene::ActorInstance>& ai) {
    const TypePtr type = ai ? ai->actorType : nullptr;
    if (!type) {
        RT_TRACE(kClass, std::string("Tried to create actor with null or invalid type."));
        return nullptr;
    }
    if (!services_.actors || !allActors) {
        RT_TRACE(kClass, "No actors can be made outside a scene: actor type " + std::to_string(type->ID));
        return nullptr;
    }

    // A sprite ID naming another kind of resource is treated as a missing
    // sprite rather than ending the game.
    std::shared_ptr<Sprite> sprite;
    if (auto resource = services_.content->resource(type->spriteID)) {
        sprite = std::dynamic_pointer_cast<Sprite>(resource);
        if (!sprite)
            RT_TRACE(kClass, "Resource " + std::to_string(type->spriteID) + " of actor type \"" + type->name +
                                 "\" is not a sprite; the actor has none.");
    }

    engine::ActorFactory::ActorRequest request;
    request.ID = ai->elementID;
    request.groupID = ai->groupID;
    request.x = ai->x;
    request.y = ai->y;
    request.layerID = ai->layerID;
    request.width = -1;
    request.height = -1;
    request.sprite = sprite;
    request.behaviorValues = ai->behaviorValues;
    request.type = type;
    if (!NO_PHYSICS) request.bodyDef = type->bodyDef;
    request.autoScale = type->autoScale;
    request.ignoreGravity = type->ignoreGravity;
    request.physicsMode = type->physicsMode;
    request.typeID = type->ID;
    request.name = type->name;
    ActorPtr actor = services_.actors->createActor(request);
    if (!actor) return nullptr;

    if (ai->angle != 0) {
        if (!actor->hasOriginOffset()) {
            actor->setAngle(ai->angle);
        } else {
            // Turn about the centre, then restore the origin.
            const int ox = static_cast<int>(actor->originPointX());
            const int oy = static_cast<int>(actor->originPointY());
            actor->setOriginPoint(static_cast<int>(actor->getWidth() / 2), static_cast<int>(actor->getHeight() / 2));
            actor->setAngle(ai->angle);
            actor->setOriginPoint(ox, oy);
        }
    }
    if (ai->scaleX != 1 || ai->scaleY != 1) actor->growTo(ai->scaleX, ai->scaleY, 0);
    actor->name = type->name;

    listUnder(recycledActorsOfType, type->ID)->push(actor);
    // The index is taken before the push: with two actors pooled, the new one is noted at index 2.
    // recycleActor uses it to find the place without a search.
    std::vector<ActorPtr>& pool = pooledActors[type->ID];
    poolLooks.places[actor.get()] = {type->ID, pool.size()};
    pool.push_back(actor);
    if (type->physicsMode != PhysicsMode::MINIMAL_PHYSICS)
        if (GroupPtr group = getGroup(ai->groupID)) group->addChild(actor);

    // Fresh actors are numbered above the highest ID seen. With nextID at 5, a placed actor with
    // ID 12 raises it to 12 and the next fresh one gets 13. This must precede allActors->set,
    // which uses the ID as key.
    if (ai->elementID == FRESH_ACTOR_ID) {
        actor->ID = ++nextID;
    } else {
        nextID = std::max(nextID, actor->ID);
    }
    allActors->set(actor->ID, actor);

    actor->internalUpdate(0, false);
    actor->updateDrawingMatrix();
    if (type->ID != -1) listUnder(actorsOfType, type->ID)->push(actor);
    if (services_.scripts) services_.scripts->setLastCreatedActor(actor);
    return actor;
}

// One map holds both type objects and group objects as keys. Both lists are fetched before either
// runs, so a type listener that changes the actor's group does not change which group list is
// called.
void Engine::walkTypeGroupListeners(const rt::MapPtr& lists, const ActorPtr& actor) {
    // An empty map (the usual case) needs neither look-up.
    if (!lists || !actor || lists->size() == 0) return;
    rt::ArrayPtr ofType = actor->type ? lists->get(actor->type).asArray() : nullptr;
    GroupPtr group = getGroup(actor->groupID, actor);
    rt::ArrayPtr ofGroup = group ? lists->get(group).asArray() : nullptr;
    if (ofType) invokeListeners2(ofType, actor);
    if (ofGroup) invokeListeners2(ofGroup, actor);
}

Engine::ActorPtr Engine::createActorOfType(const TypePtr& type, double x, double y, int layerID) {
    if (!type) {
        RT_TRACE(kClass, std::string("Tried to create actor with null or invalid type."));
        return nullptr;
    }
    auto ai = std::make_shared<models::scene::ActorInstance>();
    ai->elementID = FRESH_ACTOR_ID;
    ai->x = static_cast<int>(x);
    ai->y = static_cast<int>(y);
    ai->layerID = layerID;
    ai->groupID = type->groupID;
    ai->actorID = type->ID;
    ai->actorType = type;
    ActorPtr actor = createActor(ai);
    if (!actor) return nullptr;
    if (auto* w = watcher()) w->actorLife(engine::EngineWatcher::ActorLife::Created, actor);
    actor->initScripts();
    walkTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
    return actor;
}

Engine::ActorPtr Engine::getRecycledActorOfType(const TypePtr& type, double x, double y, int layerOrder) {
    LayerPtr layer = getLayerByOrder(layerOrder);
    return getRecycledActorOfTypeOnLayer(type, x, y, layer ? layer->getLayerID() : 0);
}

// Looks for a parked actor of the type and undoes what recycleActor did to it; a new one is made
// only when none is found. A reused actor has its old ID but a raised life count, which tells two
// uses of it apart.
Engine::ActorPtr Engine::getRecycledActorOfTypeOnLayer(const TypePtr& type, double x, double y, int layerID) {
    if (!type) return createActorOfType(type, x, y, layerID);
    if (!recycledActorsOfType || !allActors) {
        RT_TRACE(kClass, std::string("No actors can be reused outside a scene."));
        return nullptr;
    }
    ActorPtr actor;
    if (auto pool = pooledActors.find(type->ID); pool != pooledActors.end()) {
        // The first parked one in pool order, looked for from where the
        // last look left none behind.
        const std::vector<ActorPtr>& list = pool->second;
        // No parked actor lies below this index. In a pool of five with 1 and 3 parked, the first
        // call takes 1 and leaves 2 here, the second takes 3 and leaves 4, and the third finds
        // none and leaves 5.
        std::size_t& from = poolLooks.from[type->ID];
        std::size_t i = std::min(from, list.size());
        for (; i < list.size(); ++i)
            if (const ActorPtr& candidate = list[i]; candidate && candidate->recycled && !candidate->destroyed) {
                actor = candidate;
                break;
            }
        from = actor ? i + 1 : list.size();
    }
    if (!actor) return createActorOfType(type, x, y, layerID);

    actor->createTime = services_.timer ? services_.timer->getTimer() : 0;
    // recycleActor removed the table entry but left the ID on the actor, so it returns under its
    // former number.
    allActors->set(actor->ID, actor);
    actor->dead = actor->dying = actor->recycled = actor->killLeaveScreen = false;
    // A new life: the old life's timers end unrun, and what was put on the
    // actor while it was parked goes too.
    ++actor->life;
    dropListeners(*actor);
    actor->switchToDefaultAnimation();
    actor->enableAllBehaviors();
    const bool rigid = isRigid(actor);
    if (rigid) {
        // The body stayed in the world while parked; it only comes back on.
        actor->physicsBody()->SetEnabled(true);
        actor->physicsBody()->SetAwake(true);
    }
    // The old life's actor values go; the table is the actor's own unless a
    // script kept it, then the new life gets a table of its own.
    if (actor->registry && actor->registry.use_count() == 1) {
        actor->registry->clear();
    } else {
        actor->registry = rt::Map::make();
    }
    actor->enableActorDrawing();
    actor->setXY(x, y, false, true);
    if (rigid) {
        actor->colX = x;
        actor->colY = y;
        actor->boxChanged();
    }
    actor->setAngle(0);
    actor->setIgnoreGravity(actor->defaultGravity);
    actor->setAlpha(1);
    actor->realScaleX = actor->realScaleY = 1;
    actor->continuousCollision = actor->bodyDefBullet();
    actor->updateTweenProperties();

    LayerPtr layer = getLayerById(layerID);
    // Recycling took the actor off its layer, so it is attached again before initScripts runs. An
    // ID that names no interactive layer skips this step.
    if (layer && layer->layerKind() == engine::SceneLayer::Kind::Interactive) moveActorToLayer(actor, layer);
    if (auto* w = watcher()) w->actorLife(engine::EngineWatcher::ActorLife::Reused, actor);
    actor->initScripts();
    walkTypeGroupListeners(whenTypeGroupCreatedListeners, actor);
    return actor;
}

// The list holds actors in play as well as parked ones, since recycling does not take them out, so
// callers have to check recycled themselves. Without a list the result is null, not an empty
// array.
rt::ArrayPtr Engine::getRecycledActorsOfType(const TypePtr& type) {
    if (!type || !recycledActorsOfType) return nullptr;
    return recycledActorsOfType->get(type->ID).asArray();
}

void Engine::createActorInNextScene(const TypePtr& type, double x, double y, int layerID) {
    if (!actorsToCreateInNextScene) actorsToCreateInNextScene = rt::Array::make();
    actorsToCreateInNextScene->push(std::make_shared<models::scene::DeferredActor>(type, x, y, layerID));
    if (auto* w = watcher()) w->actorForNextScene(type ? type->ID : -1, x, y, layerID);
}

// Listeners run first, while the actor still has its position, layer and table entry; only then is
// it moved away, marked, reset and detached. A null or already parked actor is ignored, so a later
// call does not repeat the listeners.
void Engine::recycleActor(const ActorPtr& actor) {
    if (!actor || actor->recycled) return;
    if (auto* w = watcher()) w->actorLife(engine::EngineWatcher::ActorLife::Recycled, actor);

    rt::ArrayPtr killed = actor->whenKilledListeners;
    if (killed) invokeListeners(killed);
    walkTypeGroupListeners(whenTypeGroupDiesListeners, actor);

    if (actor->isHUD) actor->unanchorFromScreen();
    if (actor->alwaysSimulate) actor->makeSometimesSimulate(false);

    actor->firstMove = false;
    actor->setXY(PARKED, PARKED, false, true);
    actor->colX = actor->colY = PARKED;
    actor->boxChanged();
    actor->recycled = true;
    // Pulls the search start back when this actor lies before it, so that the next search cannot
    // miss it: a start of 5 and index 1 give 1.
    if (auto place = poolLooks.places.find(actor.get()); place != poolLooks.places.end()) {
        std::size_t& from = poolLooks.from[place->second.type];
        from = std::min(from, place->second.index);
    }
    actor->killLeaveScreen = actor->lastScreenState = actor->lastSceneState = false;

    actor->cancelTweens();
    actor->clearFilters();
    actor->resetBlendMode();
    actor->fadeTo(1, 0.01);
    actor->realScaleX = actor->realScaleY = 1;
    actor->switchToDefaultAnimation();
    actor->disableActorDrawing();
    actor->removeAttachedImages();

    // Contacts are ended while the body is still enabled, because Box2D destroys a body's contacts
    // when it is disabled further down.
    b2Body* body = isRigid(actor) ? actor->physicsBody() : nullptr;
    if (body)
        if (auto* physics = dynamic_cast<engine::Box2DWorld*>(world.get())) physics->endContactsOf(body);

    dropListeners(*actor);
    removeActorFromLayer(actor, actor->layer.lock());

    if (body) {
        // Box2D cannot unlink a body from its list: a disabled body is out
        // of every contact and step, so parking it is enough.
        body->SetAwake(false);
        body->SetEnabled(false);
        body->SetBullet(actor->bodyDefBullet());
    }
    actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
    actor->continuousCollision = false;

    // Its timers go with it.
    dropTasksOf(*actor);
    if (allActors) allActors->remove(actor->ID);
}

// Takes the actor off its layer and group before destroy(), and calls no killed listeners itself.
// The pool lists are left alone, so a caller that empties a pool drops the entries itself, as
// optimizePool does.
void Engine::removeActor(const ActorPtr& actor) {
    if (!actor) return;
    if (allActors) allActors->remove(actor->ID);
    removeActorFromLayer(actor, actor->layer.lock());
    if (GroupPtr group = getGroup(actor->groupID)) group->removeChild(actor);
    actor->destroy();
    if (actor->type && actor->typeID != -1 && actorsOfType)
        if (rt::ArrayPtr list = actorsOfType->get(actor->typeID).asArray()) list->remove(actor);
}

// Removes parked actors only; those in play stay pooled. They are gathered in a separate vector
// first, because pool->remove changes the list the inner loop walks.
void Engine::optimizePool() {
    if (!recycledActorsOfType) return;
    for (const rt::Dynamic& value : recycledActorsOfType->values()) {
        rt::ArrayPtr pool = value.asArray();
        if (!pool) continue;
        std::vector<ActorPtr> parked;
        for (const rt::Dynamic& entry : pool->items())
            if (auto actor = entry.as<engine::SceneActor>(); actor && actor->recycled) parked.push_back(actor);
        for (const ActorPtr& actor : parked) {
            pool->remove(actor);
            removeActor(actor);
        }
    }
    poolLooks.clear();
    // Erasing shifts the indices, so the places are noted anew: of four actors with 0 and 2
    // parked, 1 and 3 remain and get indices 0 and 1.
    for (auto& [id, pool] : pooledActors) {
        std::erase_if(pool, [](const ActorPtr& a) { return a && a->recycled; });
        for (std::size_t i = 0; i < pool.size(); ++i) poolLooks.places[pool[i].get()] = {id, i};
    }
}

Engine::ActorPtr Engine::getActor(int ID) { return allActors ? allActors->get(ID) : nullptr; }

// Parked actors are in this list too. The stored list itself is returned when there is one, so
// changing it changes the engine's table; the empty array given otherwise is not stored.
rt::ArrayPtr Engine::getActorsOfType(const TypePtr& type) {
    if (!type) {
        RT_TRACE(kClass, std::string("Error: getActorsOfType was passed a null type"));
        return rt::Array::make();
    }
    rt::ArrayPtr list = actorsOfType ? actorsOfType->get(type->ID).asArray() : nullptr;
    return list ? list : rt::Array::make();
}

// An ID of -1000 stands for the given actor's own group; without an actor it is looked up like any
// other ID.
Engine::GroupPtr Engine::getGroup(int ID, const ActorPtr& actor) {
    if (!groups) return nullptr;
    if (ID == -1000 && actor) ID = actor->groupID;
    // Asked by every simple-physics move.
    return rt::TypeCast::of<Group>(groups->get(ID));
}

// An unknown name yields group 3 instead of null, so a null check does not reveal a misspelt name.
Engine::GroupPtr Engine::getGroupByName(const std::string& name) {
    if (GroupPtr group = reverseGroups ? reverseGroups->get(name).as<Group>() : nullptr) return group;
    return getGroup(3);
}

int Engine::getNumberOfActorsWithinLayer(const LayerPtr& layer) {
    if (!layer || layer->layerKind() != engine::SceneLayer::Kind::Interactive) return 0;
    auto container = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(layer->actorContainerObject());
    return container ? container->get_numChildren() : 0;
}

}  // namespace com::tessary
