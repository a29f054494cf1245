// Scene entry and the per-scene containers.
// Scene loading proper (physics, terrain, regions, actors, camera, joints,
// behaviours) and recycling pools build on these.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/TimedTask.h"
#include "com/tessary/engine/AnimatedTile.h"
#include "com/tessary/engine/GameContent.h"
#include "com/tessary/engine/PhysicsWorld.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneBehaviors.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/engine/Stage.h"
#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

namespace com::tessary {

void Engine::makeSceneContainers() {
    using rt::Map;
    allActors = std::make_unique<ActorTable>(256);
    regions = std::make_unique<ActorTable>(32);
    collisionPairs = std::make_unique<rt::IntHashTable<rt::Dynamic>>(32);
    layers = std::make_unique<LayerTable>(16);
    nextID = 0;
    tasks.clear();
    disableCollisionList.clear();
    animatedTiles.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    terrainRegions = Map::make(Map::KeyKind::Int);
    joints = Map::make(Map::KeyKind::Int);
    groups = Map::make(Map::KeyKind::Int);
    reverseGroups = Map::make();
    actorsPerLayer = Map::make(Map::KeyKind::Int);
    actorsOfType = Map::make(Map::KeyKind::Int);
    recycledActorsOfType = Map::make(Map::KeyKind::Int);
    layersByName = Map::make();
    layersToDraw = Map::make(Map::KeyKind::Int);
    dynamicTiles = Map::make();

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
    nativeListeners = rt::Array::make();
}

// Drops what belongs to one scene; the lists and tables are emptied first so
// that the listeners and actors they hold let go of each other.
void Engine::dropSceneContainers() {
    if (allActors) allActors->clear();
    if (regions) regions->clear();
    allActors.reset();
    regions.reset();
    collisionPairs.reset();
    layers.reset();
    tasks.clear();
    disableCollisionList.clear();
    animatedTiles.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    topLayer = bottomLayer = middleLayer = nullptr;
    for (rt::MapPtr* m : {&terrainRegions, &joints, &groups, &reverseGroups, &actorsPerLayer, &actorsOfType, &recycledActorsOfType,
                          &layersByName, &layersToDraw, &dynamicTiles, &whenKeyPressedListeners, &whenTypeGroupCreatedListeners,
                          &whenTypeGroupDiesListeners, &typeGroupPositionListeners, &collisionListeners, &soundListeners,
                          &channelListeners}) {
        if (*m) (*m)->clear();
        *m = nullptr;
    }
    for (rt::ArrayPtr* l : {&whenAnyKeyPressedListeners, &whenAnyKeyReleasedListeners, &whenAnyGamepadPressedListeners,
                            &whenAnyGamepadReleasedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenMousePressedListeners,
                            &whenMouseReleasedListeners, &whenMouseMovedListeners, &whenMouseDraggedListeners, &whenPausedListeners,
                            &whenSwipedListeners, &whenMTStartListeners, &whenMTDragListeners, &whenMTEndListeners,
                            &whenFocusChangedListeners, &nativeListeners}) {
        if (*l) (*l)->clear();
        *l = nullptr;
    }
    hasKeyPressedListeners = false;
    camera = nullptr;
    world = nullptr;
    behaviors = nullptr;
    actorsToCreate = nullptr;
}

void Engine::loadScene(int sceneID) {
    auto& content = *services_.content;
    std::shared_ptr<engine::SceneModel> next = content.loadScene(sceneID);
    if (!next && sceneID != Config::initSceneID) next = content.loadScene(Config::initSceneID);
    if (!next) {
        RT_TRACE("com.tessary.Engine", "Could not load scene: " + std::to_string(sceneID));
        if (stage) stage->removeEventListener("enterFrame");
        return;
    }
    scene = next;
    makeSceneContainers();
    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;
    paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
    cameraX = cameraY = 0;
}

void Engine::cleanup() {
    dropSceneContainers();
    scene = nullptr;
}

void Engine::enterScene() {
    // The entering effect starts while the old scene is still shown, so it
    // can picture it; the leaving one goes only after that, so the screen
    // is never left uncovered. A complete entering one is neither started
    // nor given the leaving one's hand-over. No entering one counts as the
    // plain one, which is never complete.
    if (!enter || !enter->isComplete()) {
        if (enter) enter->start();
        if (leave) leave->cleanup();
    }
    leave = nullptr;
    sceneInitialized = false;
    cleanup();
    loadScene(sceneToEnter);
    sceneInitialized = true;
}

}  // namespace com::tessary
