// Scene switching and scene loading: the switch request, entering the next
// scene, the clean-up of the old one, the screen rebuild, and the steps that
// build a scene (physics world, terrain, regions, actors, camera, joints,
// deferred actors, behaviours).
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Attribute.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/ActorFactory.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/AnimatedTile.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/box2d/ContactForwarder.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/box2d/GroupContactFilter.h"
#include "com/tessary/engine/InputState.h"
#include "com/tessary/engine/box2d/PhysicsDebugDraw.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneBehaviors.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/engine/ScriptLink.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/physics/JointDefinition.h"
#include "com/tessary/models/physics/JointRecord.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "com/tessary/models/scene/DeferredActor.h"
#include "com/tessary/models/scene/RegionDef.h"
#include "com/tessary/models/scene/TerrainDef.h"
#include "com/tessary/models/scene/Wireframe.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/utils/Utils.h"
#include "framework/app/ProcessStop.h"
#include "framework/display/DisplayObjectContainer.h"
#include "framework/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace com::tessary {

namespace {

// Replaces one scene with the next. switchScene only records the target and the two transitions;
// enterScene later starts the entering effect, ends the leaving one, tears the old scene down with
// cleanup and builds the new one with loadScene. Between the two, the scene's tables, world and
// layers are null. loadScene first settles the data and atlases, then creates groups, empty
// containers and the physics world, and then adds terrain, regions, actors, camera and joints in
// an order where later steps look up what earlier ones made. Scripts start last. reloadScreen
// stands apart and refits the running game to a changed screen.
constexpr const char* kClass = "com.tessary.Engine";
// Every terrain outline's actor: its ID, group and type.
constexpr int TERRAIN_ID = 100000000;
constexpr int TERRAIN_GROUP = 1;
constexpr int REGIONS_GROUP = -2;
constexpr int CAMERA_GROUP = 2;
// The kinds of joint in the scene data, as Box2D numbers them.
constexpr int REVOLUTE_TYPE = 1;
constexpr int PRISMATIC_TYPE = 2;
constexpr int DISTANCE_TYPE = 3;
constexpr int LINE_TYPE = 7;

using graphics::transitions::Transition;
using models::actor::Group;
using models::physics::JointDefinition;

// Keeps the first of equal IDs, in the order they come.
void addOnce(std::vector<int>& ids, int id) {
    // The order is kept because atlases are later loaded in the order of this list.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// The keys are copied out, so a caller may remove entries from the map while it walks the result.
std::vector<int> intKeys(const rt::MapPtr& map) {
    std::vector<int> ids;
    if (map)
        for (const rt::Dynamic& key : map->keys()) ids.push_back(key.toInt());
    return ids;
}

// The data's joint type: the kind our joint record was read as.
int jointType(const JointDefinition& def) {
    switch (def.kind) {
        case JointDefinition::REVOLUTE:
            return REVOLUTE_TYPE;
        case JointDefinition::LINE:
            return LINE_TYPE;
        // Whatever is neither a hinge nor a line is treated as a stick.
        default:
            return DISTANCE_TYPE;
    }
}

std::shared_ptr<fw::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::SceneNode>& node) {
    return node ? std::dynamic_pointer_cast<fw::DisplayObjectContainer>(engine::displayObjectOf(node)) : nullptr;
}

// Framework containers are emptied all the way down; other nodes through
// the display seam.
void removeAllChildren(const std::shared_ptr<engine::SceneNode>& node) {
    if (!node) return;
    if (auto container = containerOf(node)) {
        utils::Utils::removeAllChildren(container);
        return;
    }
    // Children go from the last to the first, each emptied before it is taken out, so the
    // remaining indexes stay valid. With three children, last is 2 and the count must drop to 2;
    // if it is still 3, the break prevents an endless loop.
    while (node->childCount() > 0) {
        const int last = node->childCount() - 1;
        removeAllChildren(node->childAt(last));
        node->removeChildAtIndex(last);
        if (node->childCount() > last) break;  // a node that keeps its children
    }
}

void tellScaleListeners(const std::shared_ptr<engine::SceneNode>& root) {
    auto container = containerOf(root);
    if (!container) return;
    utils::Utils::applyToAllChildren(container, [](const fw::DisplayObjectPtr& child) {
        // Listeners are recognised by class name at run time. A child without class information,
        // or whose updateScale field is not a function, is passed over.
        const rt::ClassInfo* cls = child ? child->getClass() : nullptr;
        if (!cls || !cls->isA("com.tessary.graphics.EngineScaleUpdateListener")) return;
        if (rt::FunctionPtr update = child->getFieldByName("updateScale").asFunction()) update->call({});
    });
}

}  // namespace

// ---- switching ----

void Engine::switchScene(int sceneID, const std::shared_ptr<engine::SceneTransition>& leaveWith,
                         const std::shared_ptr<engine::SceneTransition>& enterWith) {
    // A request during a running transition is dropped, not queued, so leave, enter and
    // sceneToEnter go on describing the switch already under way.
    if ((enter && enter->isActive()) || (leave && leave->isActive())) return;
    RT_TRACE(kClass, "Switching to scene " + std::to_string(sceneID));
    if (auto* w = watcher()) w->sceneSwitchStarted(sceneID, leaveWith, enterWith);
    // A transition object may be used for more than one switch. Without the reset, one that
    // finished earlier would still count as complete and would not be started below.
    if (leaveWith && leaveWith->isComplete()) leaveWith->reset();
    // NaN and negative lengths are not 0: such a transition is kept.
    std::shared_ptr<engine::SceneTransition> out = leaveWith;
    // A missing transition is replaced, so leave and enter are both set from here on. With none
    // given, the old scene leaves with length 0 and the new one enters with length 1.0.
    if (!out || out->getDuration() == 0) out = std::make_shared<Transition>(0);
    std::shared_ptr<engine::SceneTransition> in = enterWith;
    if (!in || in->getDuration() == 0) in = std::make_shared<Transition>(1.0);
    leave = out;
    enter = in;
    if (!leave->isComplete()) leave->start();
    // Nothing is loaded yet; enterScene reads this number when it runs.
    sceneToEnter = sceneID;
}

void Engine::enterScene() {
    // The entering effect starts while the old scene is still shown, so it
    // can picture it. The leaving one is cleaned up in either case: left
    // in place, a complete fade-out would cover the new scene for good.
    if (enter && !enter->isComplete()) enter->start();
    if (leave) leave->cleanup();
    leave = nullptr;
    // The flag stays false through the clean-up and the load, while tables and world are missing
    // or half filled.
    sceneInitialized = false;
    // The clean-up has to come before the load: both work on the same members, and in the other
    // order it would wipe the new scene. The entering transition is not touched by it and carries
    // on over the new scene.
    cleanup();
    loadScene(sceneToEnter);
    sceneInitialized = true;
}

void Engine::makeSceneContainers() {
    using rt::Map;
    // loadScene runs this after the groups exist and before anything that creates actors or adds
    // listeners, since whatever was registered earlier would be lost with the replaced tables.
    disableCollisionList.clear();
    actorsOfType = Map::make(Map::KeyKind::Int);
    recycledActorsOfType = Map::make(Map::KeyKind::Int);
    pooledActors.clear();
    poolLooks.clear();
    regions = std::make_unique<ActorTable>(32);
    terrainRegions = Map::make(Map::KeyKind::Int);
    joints = Map::make(Map::KeyKind::Int);
    dynamicTiles = Map::make();
    animatedTiles.clear();
    allActors = std::make_unique<ActorTable>(256);
    actorsPerLayer = Map::make(Map::KeyKind::Int);
    // Numbering starts afresh with the scene's new, empty actor table.
    nextID = 0;

    whenKeyPressedListeners = Map::make();
    hasKeyPressedListeners = false;
    whenAnyKeyPressedListeners = rt::Array::make();
    whenAnyKeyReleasedListeners = rt::Array::make();
    whenAnyGamepadPressedListeners = rt::Array::make();
    whenAnyGamepadReleasedListeners = rt::Array::make();
    whenTypeGroupCreatedListeners = Map::make(Map::KeyKind::Object);
    whenTypeGroupDiesListeners = Map::make(Map::KeyKind::Object);
    typeGroupPositionListeners = Map::make(Map::KeyKind::Int);
    collisionListeners = Map::make(Map::KeyKind::Int);
    soundListeners = Map::make(Map::KeyKind::Object);
    channelListeners = Map::make(Map::KeyKind::Int);
    nativeListeners = rt::Array::make();
    whenUpdatedListeners = rt::Array::make();
    whenDrawingListeners = rt::Array::make();
    whenMousePressedListeners = rt::Array::make();
    whenMouseReleasedListeners = rt::Array::make();
    whenMouseMovedListeners = rt::Array::make();
    whenMouseDraggedListeners = rt::Array::make();
    whenPausedListeners = rt::Array::make();
    whenSwipedListeners = rt::Array::make();
    whenMTStartListeners = rt::Array::make();
    whenMTDragListeners = rt::Array::make();
    whenMTEndListeners = rt::Array::make();
    whenFocusChangedListeners = rt::Array::make();
}

// Drops what belongs to one scene; the lists and tables are emptied first so
// that the listeners and actors they hold let go of each other.
void Engine::dropSceneContainers() {
    if (allActors) allActors->clear();
    if (regions) regions->clear();
    // The groups are emptied one by one before their table goes, so a group still held elsewhere
    // no longer holds on to its members.
    if (groups)
        for (const rt::Dynamic& group : groups->values())
            if (auto g = group.as<Group>()) g->clear();
    allActors.reset();
    regions.reset();
    collisionPairs.reset();
    layers.reset();
    clearTasks();
    disableCollisionList.clear();
    animatedTiles.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    topLayer = bottomLayer = middleLayer = nullptr;
    for (rt::MapPtr* m : {&actorsOfType, &recycledActorsOfType, &layersByName, &actorsPerLayer, &layersToDraw, &dynamicTiles,
                          &terrainRegions, &joints, &groups, &reverseGroups, &whenKeyPressedListeners, &whenTypeGroupCreatedListeners,
                          &whenTypeGroupDiesListeners, &typeGroupPositionListeners, &collisionListeners, &soundListeners,
                          &channelListeners}) {
        // Clearing before the null matters where something else still holds the same map: it is
        // then left with an empty one instead of the old scene's contents.
        if (*m) (*m)->clear();
        *m = nullptr;
    }
    pooledActors.clear();
    poolLooks.clear();
    hasKeyPressedListeners = false;
    for (rt::ArrayPtr* l : {&whenAnyKeyPressedListeners, &whenAnyKeyReleasedListeners, &whenAnyGamepadPressedListeners,
                            &whenAnyGamepadReleasedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                            &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners, &whenPausedListeners,
                            &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                            &whenFocusChangedListeners, &nativeListeners}) {
        if (*l) (*l)->clear();
        *l = nullptr;
    }
    // actorsToCreateInNextScene is deliberately not dropped with the rest: it carries actors
    // across the switch, and loadDeferredActors reads it after this clean-up.
    actorsToCreate = nullptr;
}

void Engine::cleanup() {
    if (auto* drawer = dynamic_cast<engine::PhysicsDebugDraw*>(debugDrawer.get())) drawer->clear();
    for (const LayerPtr& layer : interactiveLayers)
        if (layer) layer->clear();
    if (hudLayer) hudLayer->clear();
    removeAllChildren(master);

    // The scene's behaviours and the camera go while the actors and tables they may refer to still
    // exist.
    if (behaviors) behaviors->destroy();
    behaviors = nullptr;
    if (camera) camera->destroy();
    camera = nullptr;

    // Joints, then bodies; an actor destroyed below finds its body gone and
    // leaves it (the world holds no such body any more).
    if (auto* physics = dynamic_cast<engine::Box2DWorld*>(world.get())) physics->destroyAll();

    // These lists are only emptied. Destroying is done through the recycled lists and the table of
    // all actors below.
    if (actorsOfType)
        for (const rt::Dynamic& list : actorsOfType->values())
            if (rt::ArrayPtr l = list.asArray()) l->clear();
    if (recycledActorsOfType) {
        for (const rt::Dynamic& list : recycledActorsOfType->values()) {
            rt::ArrayPtr l = list.asArray();
            if (!l) continue;
            // An actor may have been destroyed before it reached this point; the check keeps
            // destroy from running on it a second time.
            for (const rt::Dynamic& entry : l->items())
                if (auto actor = entry.as<engine::SceneActor>(); actor && !actor->destroyed) actor->destroy();
            l->clear();
        }
    }
    pooledActors.clear();
    poolLooks.clear();
    // The actors are destroyed while the table still lists them; the entries are removed in a
    // second pass until the table is empty.
    if (allActors) {
        for (const ActorPtr& actor : allActors->values())
            if (actor) actor->destroy();
        while (!allActors->isEmpty())
            for (int key : allActors->keys()) allActors->remove(key);
    }
    // The scene's data is unloaded after the actors built from it are destroyed, and before the
    // containers and the scene pointer are dropped.
    if (scene) scene->unload();

    dropSceneContainers();
    scene = nullptr;

    // The link would otherwise go on handing scripts the last objects of the old scene and keep
    // them from being freed.
    if (auto& link = services_.scripts) {
        link->setLastCreatedActor(nullptr);
        link->setLastCreatedJoint(nullptr);
        link->setLastCreatedRegion(nullptr);
        link->setLastCreatedTerrainRegion(nullptr);
    }
    // The input service is required here, while the script link above may be absent.
    services_.input->update();
    // The world goes last because actors destroyed above still check it for their bodies.
    world = nullptr;
}

void Engine::reloadScreen() {
    // initScreen can change both values, so the old ones are kept to decide below what has to be
    // redone.
    const std::string oldBase = IMG_BASE;
    const double oldScale = SCALE;
    if (root) root->initScreen(isFullScreen);
    // Without a root the present size is used again, so only the halves are worked out anew.
    const double logicalWidth = root ? root->logicalWidth() : screenWidth;
    const double logicalHeight = root ? root->logicalHeight() : screenHeight;
    screenWidth = static_cast<int>(logicalWidth);
    // The half is cut to a whole number: a width of 321 gives 160.
    screenWidthHalf = static_cast<int>(screenWidth * 0.5);
    screenHeight = static_cast<int>(logicalHeight);
    screenHeightHalf = static_cast<int>(screenHeight * 0.5);
    // Without a scene there is no background to draw and no camera to move.
    if (scene && colorLayer)
        scene->drawColorBackground(colorLayer->graphics(), static_cast<int>(screenWidth * SCALE), static_cast<int>(screenHeight * SCALE));
    // Scaled images are reloaded when the image folder changes, which is tested apart from the
    // scale: one can change without the other.
    if (IMG_BASE != oldBase) services_.content->reloadScaledResources();
    // A new scale makes stored drawing state stale: actor matrices, the debug drawing, the asset
    // scale and the camera's shift. Dead and recycled actors are left out.
    if (SCALE != oldScale) {
        if (allActors)
            for (const ActorPtr& actor : allActors->values())
                if (actor && !actor->dead && !actor->recycled) actor->updateMatrix = true;
        if (auto* drawer = dynamic_cast<engine::PhysicsDebugDraw*>(debugDrawer.get())) drawer->setDrawScale(SCALE * 10);
        if (g) g->setAssetScale(SCALE);
        tellScaleListeners(root);
        // Moving the camera to where it already is works out the layers' shift again at the new
        // scale.
        if (camera) moveCamera(camera->realX, camera->realY);
    }
    if (root) {
        // The current and the unzoomed scale are both taken from the root, so they agree again
        // after this call.
        screenScaleX = unzoomedScaleX = root->scaleX();
        screenScaleY = unzoomedScaleY = root->scaleY();
        screenOffsetX = static_cast<int>(root->x());
        screenOffsetY = static_cast<int>(root->y());
    }
    // The overlay sits in the top right corner: on a stage 800 wide, an overlay 60 wide is placed
    // at x 740.
    if (auto overlay = std::dynamic_pointer_cast<fw::DisplayObject>(stats); overlay && stage) {
        overlay->set_x(stage->stageWidth() - overlay->get_width());
        overlay->set_y(0);
    }
    resetShaders();
}

// ---- loading ----

void Engine::loadScene(int sceneID) {
    collisionPairs = std::make_unique<CollisionPairs>();
    paddingTop = paddingLeft = paddingBottom = paddingRight = 0;
    clearTasks();

    auto& content = *services_.content;
    // A scene ID of -1 asks for no particular scene and leads to the initial one. The second
    // attempt is skipped when the initial scene is the one that has just failed.
    std::shared_ptr<engine::SceneModel> next = sceneID == -1 ? nullptr : content.loadScene(sceneID);
    if (!next && sceneID != Config::initSceneID) next = content.loadScene(Config::initSceneID);
    if (!next) {
        RT_TRACE(kClass, "Could not load scene: " + std::to_string(sceneID));
        // With no scene to run, the frame events are stopped and scene stays null.
        if (stage) stage->removeEventListener("enterFrame");
        return;
    }
    scene = next;

    if (!loadedAtlases) loadedAtlases = rt::Map::make(rt::Map::KeyKind::Int);
    // The list decides which atlases stay or get loaded, and unload requests are applied last, so
    // they win. Say 1 and 2 are loaded and not retained, the scene needs 2 and 3, and requests ask
    // to load 5 and unload 3: the list becomes 2, 5. Atlas 1 is then unloaded, 2 is left alone and
    // 5 is loaded.
    std::vector<int> keep;
    for (int id : intKeys(loadedAtlases))
        if (scene->retainsAtlases || content.atlasForAllScenes(id)) addOnce(keep, id);
    for (int id : scene->atlases) addOnce(keep, id);
    for (int id : intKeys(atlasesToLoad)) addOnce(keep, id);
    for (int id : intKeys(atlasesToUnload)) std::erase(keep, id);
    // Unloading comes before loading, so the old and the new atlases are not all in memory at
    // once.
    for (int id : intKeys(loadedAtlases)) {
        if (std::find(keep.begin(), keep.end(), id) != keep.end()) continue;
        content.unloadAtlas(id);
        loadedAtlases->remove(id);
    }
    // Memory is owned: what the unloaded atlases held is already freed, so
    // there is nothing to collect before the next atlases load.
    for (int id : keep) {
        if (loadedAtlases->exists(id)) continue;
        fw::ProcessStop::checkpoint();
        content.loadAtlas(id);
        // An atlas is recorded only after its load returns; a stop at the checkpoint leaves the
        // table naming just what is really loaded.
        loadedAtlases->set(id, id);
    }
    // The requests hold for one scene change and start empty for the next.
    atlasesToLoad = rt::Map::make(rt::Map::KeyKind::Int);
    atlasesToUnload = rt::Map::make(rt::Map::KeyKind::Int);

    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    behaviors = std::make_shared<behavior::BehaviorManager>();

    // The groups must exist before terrain, regions and actors are made, because these look their
    // group up by ID. Each group is entered twice, by number and by name.
    groups = rt::Map::make(rt::Map::KeyKind::Int);
    reverseGroups = rt::Map::make();
    auto enterGroup = [this](int ID, const std::string& name) {
        auto group = std::make_shared<Group>(ID, name);
        groups->set(ID, group);
        reverseGroups->set(name, group);
    };
    for (const auto& [ID, name] : content.groupDefinitions()) enterGroup(ID, name);
    enterGroup(REGIONS_GROUP, "Regions");

    makeSceneContainers();
    // Bodies are created along with the actors and regions, so the world has to be there before
    // the first load step.
    if (!NO_PHYSICS) initPhysics();
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;

    // A stop asked for during a long load ends it between its parts.
    fw::ProcessStop::checkpoint();
    // Terrain comes first because it also sets up the layers; the clean-up has nulled topLayer,
    // which the terrain and the camera read.
    loadTerrain();
    fw::ProcessStop::checkpoint();
    loadRegions();
    loadTerrainRegions();
    fw::ProcessStop::checkpoint();
    loadActors();
    fw::ProcessStop::checkpoint();
    loadCamera();
    // Joints look up their bodies by actor ID, so the scene's actors must be loaded by now.
    loadJoints();
    loadDeferredActors();
    // Scene behaviours start when the actors and joints are in place, and the actors' own scripts
    // start after them.
    if (auto manager = std::dynamic_pointer_cast<behavior::BehaviorManager>(behaviors))
        initBehaviors(*manager, scene->behaviorValues, this, *this, true);
    initActorScripts();
    // Nothing to collect at the end either: dropped objects went when their
    // last owner let go.
}

void Engine::initPhysics() {
    // The bounds are the screen, not the scene, in physics units: at a scale of 10, a screen of
    // 640 by 480 gives 64 by 48.
    b2AABB bounds;
    bounds.lowerBound.Set(0, 0);
    bounds.upperBound.Set(static_cast<float>(screenWidth / physicsScale), static_cast<float>(screenHeight / physicsScale));
    auto physics = std::make_shared<engine::Box2DWorld>(
        b2Vec2(static_cast<float>(scene->gravityX), static_cast<float>(scene->gravityY)), bounds);
    b2World& w = physics->world();
    // Resting bodies go on being simulated until a script turns sleeping on.
    w.SetAllowSleeping(false);
    // Collisions are tested at the end of a step, not along the way, so a fast body can pass
    // through a thin one. Warm starting reuses the last step's impulses, which helps stacks to
    // settle.
    w.SetContinuousPhysics(false);
    w.SetWarmStarting(true);
    // Contacts reach the actors' collision bookkeeping (a bare forwarder
    // without a factory of real actors); the filter keeps groups apart that
    // the game's table does not pair.
    std::weak_ptr<engine::GameContent> content = services_.content;
    std::unique_ptr<b2ContactListener> listener = services_.actors ? services_.actors->createContactListener() : nullptr;
    if (!listener) listener = std::make_unique<engine::ContactForwarder>();
    physics->installContacts(std::move(listener),
                             std::make_unique<engine::GroupContactFilter>([content](int a, int b) {
                                 // The filter lives in the world and holds the content weakly.
                                 // Once the content is gone, no pair of groups collides.
                                 auto c = content.lock();
                                 return c && c->groupsCollide(a, b);
                             }));
    if (debugLayer) {
        auto drawer = std::make_shared<engine::PhysicsDebugDraw>(debugLayer->graphics(), 3.0, SCALE * 10, 0);
        physics->setDebugDraw(drawer);
        debugDrawer = drawer;
    }
    // The world is published once its contact listener, filter and debug drawing are in place.
    world = physics;
}

void Engine::loadTerrain() {
    // The layers are needed with or without physics, so this comes before the early return.
    initLayers();
    if (NO_PHYSICS || !scene->wireframes || !services_.actors) return;
    GroupPtr terrainGroup = getGroup(TERRAIN_GROUP);
    for (const rt::Dynamic& entry : scene->wireframes->items()) {
        auto wireframe = entry.as<models::scene::Wireframe>();
        if (!wireframe) continue;
        engine::ActorFactory::ActorRequest request;
        request.ID = TERRAIN_ID;
        request.groupID = TERRAIN_GROUP;
        request.x = wireframe->x;
        request.y = wireframe->y;
        request.layerID = topLayer ? topLayer->getLayerID() : 0;
        request.width = static_cast<int>(wireframe->width);
        request.height = static_cast<int>(wireframe->height);
        request.behaviorValues = rt::Map::make();
        // The outline is a fixed, unseen obstacle: static so that nothing moves it, and not
        // visible because it serves collisions alone.
        request.isStatic = true;
        request.wireframe = wireframe;
        request.name = "Terrain";
        request.typeID = -1;
        request.visible = false;
        ActorPtr terrain = services_.actors->createActor(request);
        if (!terrain) continue;
        terrain->name = "Terrain";
        terrain->typeID = -1;
        if (terrainGroup) terrainGroup->addChild(terrain);
    }
}

void Engine::loadRegions() {
    regions = std::make_unique<ActorTable>(32);
    if (!scene->regions || !services_.actors) return;
    for (const rt::Dynamic& entry : scene->regions->values()) {
        auto def = entry.as<models::scene::RegionDef>();
        if (!def) continue;
        engine::ActorFactory::RegionRequest request;
        request.x = def->x;
        request.y = def->y;
        request.shapes = def->shapes;
        // Bounds are passed on only where the data has them; otherwise the request keeps its
        // defaults and the shapes describe the region.
        if (def->simpleBounds) {
            request.boundsWidth = def->simpleBounds->width;
            request.boundsHeight = def->simpleBounds->height;
        }
        RegionPtr region = services_.actors->createRegion(request);
        if (!region) continue;
        region->name = def->name;
        // setXY places the centre, while the data gives the top-left corner: x 100 with a width of
        // 40 becomes 120. Without physics the region stays where the request put it.
        if (!NO_PHYSICS) region->setXY(def->x + region->regionWidth * 0.5, def->y + region->regionHeight * 0.5);
        // The next ID is worked out from the regions already loaded: after 0 and 3 it is 4.
        region->ID = def->ID == -1 ? nextRegionID() : def->ID;
        regions->set(region->ID, region);
        if (NO_PHYSICS)
            if (GroupPtr group = getGroup(REGIONS_GROUP)) group->addChild(region);
    }
}

// Terrain regions exist only with physics. Their corner is scaled to pixels before half the pixel
// size is added: x 5 at a scale of 10, with a width of 40, puts the centre at 70.
void Engine::loadTerrainRegions() {
    terrainRegions = rt::Map::make(rt::Map::KeyKind::Int);
    if (NO_PHYSICS || !scene->terrainRegions || !services_.actors) return;
    for (const rt::Dynamic& entry : scene->terrainRegions->values()) {
        auto def = entry.as<models::scene::TerrainDef>();
        if (!def) continue;
        engine::ActorFactory::RegionRequest request;
        request.x = def->x;
        request.y = def->y;
        request.shapes = def->shapes;
        request.groupID = def->groupID;
        request.fillColor = def->fillColor;
        RegionPtr terrain = services_.actors->createTerrain(request);
        if (!terrain) continue;
        terrain->name = def->name;
        // The definition's place is in physics units.
        terrain->setXY(def->x * physicsScale + terrain->regionWidth * 0.5, def->y * physicsScale + terrain->regionHeight * 0.5);
        terrain->ID = def->ID == -1 ? nextTerrainRegionID() : def->ID;
        terrainRegions->set(terrain->ID, terrain);
    }
}

void Engine::loadActors() {
    // The list is made before the early return, so later steps find an empty list and not null in
    // a scene without actors.
    actorsToCreate = rt::Array::make();
    if (!scene->actors) return;
    for (const rt::Dynamic& entry : scene->actors->values()) {
        fw::ProcessStop::checkpoint();
        // Actors are only collected here. Their scripts wait for initActorScripts, so that a
        // script can find the other actors of the scene when it starts.
        if (ActorPtr actor = createActor(entry.as<models::scene::ActorInstance>())) actorsToCreate->push(actor);
    }
}

void Engine::loadCamera() {
    cameraX = cameraY = 0;
    if (!services_.actors) return;
    engine::ActorFactory::ActorRequest request;
    request.ID = -1;
    request.groupID = CAMERA_GROUP;
    request.layerID = topLayer ? topLayer->getLayerID() : 0;
    request.width = 2;
    request.height = 2;
    // As a sensor the camera touches without pushing anything, and as a kinematic body it is not
    // moved by gravity or collisions.
    request.sensor = true;
    request.kinematic = true;
    request.name = "Camera";
    camera = services_.actors->createActor(request);
    if (!camera) return;
    camera->name = "Camera";
    camera->isCamera = true;
}

void Engine::loadJoints() {
    if (NO_PHYSICS || !scene->joints) return;
    auto* physics = dynamic_cast<engine::Box2DWorld*>(world.get());
    if (!physics) return;
    // Gives null both for an unknown actor and for one without a body; the check in the loop
    // catches either.
    auto bodyOf = [this](int actorID) -> b2Body* {
        ActorPtr actor = getActor(actorID);
        return actor ? actor->physicsBody() : nullptr;
    };
    for (const rt::Dynamic& entry : scene->joints->values()) {
        auto def = entry.as<JointDefinition>();
        if (!def) continue;
        b2Body* one = bodyOf(def->actor1);
        // A second actor of -1 stands for the ground. This holds for hinges and sliding joints; a
        // stick to the ground is left out below.
        b2Body* two = def->actor2 == -1 ? physics->ground() : bodyOf(def->actor2);
        // Data naming an actor that is not there would join a missing body.
        const bool stick = jointType(*def) == DISTANCE_TYPE;
        if (!one || !two || (stick && def->actor2 == -1)) {
            RT_TRACE(kClass, "Joint " + std::to_string(def->ID) + " joins actor " + std::to_string(def->actor1) + " and actor " +
                                 std::to_string(def->actor2) + ", which has no body here; it is left out.");
            continue;
        }
        JointPtr joint;
        switch (jointType(*def)) {
            case DISTANCE_TYPE:
                // Only the ID and the collide flag: the stick is rigid.
                joint = createStickJoint(one, two, def->ID, def->collideConnected);
                break;
            case REVOLUTE_TYPE: {
                b2Vec2 anchor = one->GetLocalCenter();
                // createHingeJoint expects pixels and divides by the scale, so the centre is
                // multiplied first: at a scale of 10, 1.5 goes in as 15 and comes back as 1.5.
                anchor *= static_cast<float>(physicsScale);
                // Box2D counts hinge speed as body two turning relative to body one. The minus
                // sign makes a positive speed in the data turn body one forward.
                joint = createHingeJoint(one, two, &anchor, def->ID, def->collideConnected, def->enableLimit, def->enableMotor,
                                         def->lowerAngle, def->upperAngle, def->maxMotorTorque, -def->motorSpeed);
                break;
            }
            case PRISMATIC_TYPE:
            case LINE_TYPE: {
                const b2Vec2 axis(static_cast<float>(def->localAxisAX), static_cast<float>(def->localAxisAY));
                joint = createSlidingJoint(one, two, &axis, def->ID, def->collideConnected, def->enableLimit, def->enableMotor,
                                           def->lowerTranslation, def->upperTranslation, def->maxMotorForce, def->motorSpeed);
                break;
            }
            default:
                break;
        }
        if (joint) joints->set(def->ID, joint);
    }
}

void Engine::loadDeferredActors() {
    if (actorsToCreateInNextScene) {
        for (const rt::Dynamic& entry : actorsToCreateInNextScene->items()) {
            auto deferred = entry.as<models::scene::DeferredActor>();
            if (!deferred) continue;
            ActorPtr actor = createActorOfType(deferred->type, deferred->x, deferred->y, deferred->layer);
            // Repeated for each deferred actor, so scripts find the last one of the list as the
            // last created actor.
            if (services_.scripts) services_.scripts->setLastCreatedActor(actor);
        }
    }
    // A fresh list keeps the same actors from being created again in the scene after this one.
    actorsToCreateInNextScene = rt::Array::make();
}

// Makes a Behavior for each enabled instance that has a template and adds it to the manager. The
// parent is the object the behaviours belong to, here the engine itself. With initialize false the
// scripts are not started, and that is left to the caller.
void Engine::initBehaviors(behavior::BehaviorManager& manager, const rt::MapPtr& behaviorValues, rt::Object* parent, Engine& game,
                           bool initialize) {
    if (!behaviorValues) return;
    auto& content = *game.services_.content;
    for (const rt::Dynamic& entry : behaviorValues->values()) {
        auto instance = entry.as<behavior::BehaviorInstance>();
        if (!instance || !instance->enabled) continue;
        std::shared_ptr<behavior::Behavior> bt = content.behaviorTemplate(instance->behaviorID);
        // An unknown behaviour is traced and skipped, and the rest are still set up.
        if (!bt) {
            RT_TRACE(kClass, "Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        rt::MapPtr attributes = rt::Map::make();
        // Copies the template's description into a new attribute with its own value, so setting
        // one behaviour's attribute does not alter the shared template.
        auto attributeOf = [](const std::shared_ptr<behavior::Attribute>& at, const rt::Dynamic& value) {
            return std::make_shared<behavior::Attribute>(at->ID, at->fieldName, at->fullName, value, at->type, rt::Dynamic(), at->hidden);
        };
        if (bt->isEvent) {
            // An event sheet starts with fresh collections only; its other
            // attributes keep the script's own defaults.
            if (bt->attributes)
                for (const rt::Dynamic& name : bt->attributes->keys()) {
                    auto at = bt->attributes->get(name).as<behavior::Attribute>();
                    if (!at) continue;
                    // The collection is made inside the loop, so two behaviours from one event
                    // sheet do not write into the same list or map.
                    if (at->type == "list") attributes->set(name, attributeOf(at, rt::Array::make()));
                    else if (at->type == "map") attributes->set(name, attributeOf(at, rt::Map::make()));
                }
        } else if (instance->values && bt->attributes) {
            // Only values whose name the template also knows are taken over. With values for speed
            // and colour and a template that has just speed, colour is dropped.
            for (const rt::Dynamic& name : instance->values->keys())
                if (auto at = bt->attributes->get(name).as<behavior::Attribute>())
                    attributes->set(name, attributeOf(at, instance->values->get(name)));
        }
        manager.add(std::make_shared<behavior::Behavior>(parent, &game, bt->ID, bt->name, bt->classname, true, false, attributes,
                                                         bt->type, bt->isEvent));
    }
    // Starting comes after the loop, so all behaviours are in the manager before the first script
    // runs.
    if (initialize) manager.initScripts();
}

void Engine::initActorScripts() {
    // Scripts run inside this loop and may add to the list or drop it. Going by index and testing
    // the pointer and the length on each turn allows for both.
    if (actorsToCreate)
        for (int i = 0; actorsToCreate && i < actorsToCreate->length(); ++i)
            if (auto actor = actorsToCreate->get(i).as<engine::SceneActor>()) actor->initScripts();
    actorsToCreate = nullptr;
}

}  // namespace com::tessary
