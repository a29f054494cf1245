// The scene's layers: their lookups and drawing order, the top, middle and
// bottom layers, and moving actors between layers.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/PhysicsMode.h"
#include "runtime/Map.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace com::tessary {

namespace {
// Builds the tables of a scene's layers and keeps them in step with the children of master.
// initLayers turns the data orders into drawing orders, fills the tables by ID, name and order,
// and adds the layers from back to front. Later changes go through insertLayer, removeLayer and
// moveLayerToOrder, which alter master first and then let refreshLayers renumber from the child
// indices. Both routes pick bottomLayer, middleLayer and topLayer through rankInteractiveLayer.
// Failed lookups fall back to topLayer, and the actor commands end in moveActorToLayer.
constexpr const char* kClass = "com.tessary.Engine";
using Kind = engine::SceneLayer::Kind;

// Layers are framework sprites too, which is how the by-name maps hold them.
rt::Dynamic asValue(const Engine::LayerPtr& layer) {
    // A null layer, or one that is no rt::Object, yields an empty value instead of failing.
    auto object = std::dynamic_pointer_cast<rt::Object>(layer);
    return object ? rt::Dynamic(object) : rt::Dynamic();
}

Engine::LayerPtr asLayer(const rt::Dynamic& value) { return value.as<engine::SceneLayer>(); }

bool isInteractive(const Engine::LayerPtr& layer) { return layer && layer->layerKind() == Kind::Interactive; }

// Compares by pointer, so it finds this very layer and not one with equal data; -1 tells
// removeLayer that there is no child to take out.
int indexOfChild(const engine::SceneNode& parent, const Engine::LayerPtr& layer) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.childAt(i) == layer) return i;
    return -1;
}

void assumeTopLayer(const std::string& what) {
    RT_TRACE(kClass, what);
    RT_TRACE(kClass, std::string("Assuming top layer"));
}
}  // namespace

// The next interactive layer from the back: the first is the bottom one,
// the one at half the count the middle one, and the last the top one.
void Engine::rankInteractiveLayer(const LayerPtr& layer, int& counter, bool& bottomFound, bool& middleFound) {
    // Callers start with counter 0 and both flags false, and pass the interactive layers strictly
    // from back to front.
    if (!bottomFound) {
        bottomLayer = layer;
        bottomFound = true;
    }
    // The half is truncated: of 3 layers the one at counter 1 is the middle, of 4 the one at
    // counter 2, and a single layer is bottom, middle and top at once. interactiveLayers must
    // therefore hold its final count before the first call.
    if (!middleFound && counter == static_cast<int>(interactiveLayers.size() * 0.5)) {
        middleLayer = layer;
        middleFound = true;
    }
    // Overwritten by each call, so the frontmost layer is what remains after the walk.
    topLayer = layer;
    ++counter;
}

void Engine::placeInteractiveLayer(const LayerPtr& layer, int& counter, bool& bottomFound, bool& middleFound) {
    if (master) master->addChild(layer);
    // Filed under the layer's ID and not its order, as orders change whenever layers move.
    if (actorsPerLayer) actorsPerLayer->set(layer->getLayerID(), layer->actorContainerObject());
    if (NO_PHYSICS) layer->mountGrid();
    rankInteractiveLayer(layer, counter, bottomFound, middleFound);
}

void Engine::initLayers() {
    if (!scene) return;
    if (colorLayer)
        scene->drawColorBackground(colorLayer->graphics(), rt::Std::toInt(screenWidth * SCALE), rt::Std::toInt(screenHeight * SCALE));
    animatedTiles = scene->resetAnimatedTiles();

    // The engine and the scene share one table from here on, so a layer set or removed through
    // layers changes the scene's table too.
    if (!scene->layers) scene->layers = std::make_shared<LayerTable>(16);
    layers = scene->layers;
    layersToDraw = rt::Map::make(rt::Map::KeyKind::Int);
    layersByName = rt::Map::make();
    if (!actorsPerLayer) actorsPerLayer = rt::Map::make(rt::Map::KeyKind::Int);
    interactiveLayers.clear();
    backgroundLayers.clear();

    // A scene without layers gets its default layer under ID 0 before the tables are filled, so
    // that layer runs through the same steps as one from the data.
    if (layers->isEmpty())
        if (auto layer = scene->createDefaultLayer(0)) layers->set(0, layer);

    std::unordered_map<int, LayerPtr> byOrder;
    std::set<int> orders;
    // Stays -1 when there is no layer, which keeps both loops up to highestOrder from running.
    int highestOrder = -1;
    for (const LayerPtr& layer : layers->values()) {
        if (!layer) continue;
        const int order = layer->getOrder();
        highestOrder = std::max(highestOrder, order);
        byOrder[order] = layer;
        orders.insert(order);
        layersByName->set(layer->getLayerName(), asValue(layer));
        if (layer->layerKind() == Kind::Interactive) interactiveLayers.push_back(layer);
        else if (layer->layerKind() == Kind::Background) backgroundLayers.push_back(layer);
    }
    // Scene data promises the orders 0 .. n-1, each once. Otherwise the steps
    // below go on as they are: a layer of a repeated order or of an order
    // below 0 is not drawn, and a missing order leaves a gap, not a null.
    const int count = layers->size();
    if (static_cast<int>(orders.size()) != count || (count > 0 && (*orders.begin() != 0 || highestOrder != count - 1)))
        RT_TRACE(kClass, "Layers of scene " + std::to_string(scene->ID) + " do not have the orders 0 to " + std::to_string(count - 1) +
                             " each once.");

    // Data orders count from the front; drawing orders from the back.
    for (int i = 0; i <= highestOrder; ++i) {
        auto it = byOrder.find(i);
        if (it == byOrder.end()) continue;
        // With a highest order of 2, data order 0 becomes 2 and is drawn in front, 1 stays 1, and
        // 2 becomes 0 at the back.
        it->second->setOrder(highestOrder - i);
        layersToDraw->set(highestOrder - i, asValue(it->second));
    }

    int counter = 0;
    bool bottomFound = false, middleFound = false;
    // Rising drawing order makes the back layer the first child of master, and it is also the
    // order rankInteractiveLayer needs.
    for (int i = 0; i <= highestOrder; ++i) {
        LayerPtr layer = asLayer(layersToDraw->get(i));
        if (!layer) continue;
        if (layer->layerKind() == Kind::Background) {
            layer->load();
            if (master) master->addChild(layer);
        } else if (layer->layerKind() == Kind::Interactive) {
            placeInteractiveLayer(layer, counter, bottomFound, middleFound);
        }
    }

    // Background layers alone would leave no top layer for the camera and the
    // actors that scene loading places on it: the scene gets the default
    // layer in front of them.
    if (interactiveLayers.empty() && !layers->isEmpty()) {
        // ID 0 may belong to a background layer, which the new layer would replace in the table;
        // then the next free ID is taken.
        const int id = layers->has(0) ? getNextLayerID() : 0;
        if (LayerPtr layer = scene->createDefaultLayer(id)) {
            // The child count is the index that addChild gives the new layer, so its order matches
            // its place even when the data orders had gaps.
            const int order = master ? master->childCount() : highestOrder + 1;
            layer->setOrder(order);
            layers->set(id, layer);
            layersByName->set(layer->getLayerName(), asValue(layer));
            // Must come before placeInteractiveLayer: with the count at 1 the half is 0, which
            // equals the counter, so this layer also becomes the middle one.
            interactiveLayers.push_back(layer);
            layersToDraw->set(order, asValue(layer));
            placeInteractiveLayer(layer, counter, bottomFound, middleFound);
        }
    }
}

void Engine::insertLayer(const LayerPtr& layer, int order) {
    if (!layer || !master || !layers) return;
    master->insertChildAt(layer, order);
    if (layer->layerKind() == Kind::Background) backgroundLayers.push_back(layer);
    else if (layer->layerKind() == Kind::Interactive) interactiveLayers.push_back(layer);
    layers->set(layer->getLayerID(), layer);
    if (layersByName) layersByName->set(layer->getLayerName(), asValue(layer));
    // Comes last, as the ranking reads the new count of interactiveLayers and the orders come from
    // the new child indices.
    refreshLayers();
}

void Engine::removeLayer(const LayerPtr& layer) {
    if (!layer || !master) return;
    const int index = indexOfChild(*master, layer);
    if (index >= 0) master->removeChildAtIndex(index);
    // The layer leaves its list before refreshLayers runs; otherwise the middle would be worked
    // out from a count one too high.
    if (layer->layerKind() == Kind::Background) std::erase(backgroundLayers, layer);
    else if (layer->layerKind() == Kind::Interactive) std::erase(interactiveLayers, layer);
    if (layers) layers->remove(layer->getLayerID());
    if (layersByName) layersByName->remove(layer->getLayerName());
    refreshLayers();
}

// Also keeps each layer's order equal to its child index and drops drawing
// entries past the last child, so getOrderOfLayer, moveLayerToOrder and the
// walks of bringForward and sendBackward follow the display after a layer
// was inserted, removed or moved.
void Engine::refreshLayers() {
    if (!master) return;
    if (!layersToDraw) layersToDraw = rt::Map::make(rt::Map::KeyKind::Int);
    int counter = 0;
    bool bottomFound = false, middleFound = false;
    const int children = master->childCount();
    for (int i = 0; i < children; ++i) {
        LayerPtr layer = std::dynamic_pointer_cast<engine::SceneLayer>(master->childAt(i));
        // A child that is no layer still takes up an index, so layer orders may skip numbers here.
        if (!layer) continue;
        layer->setOrder(i);
        layersToDraw->set(i, asValue(layer));
        if (isInteractive(layer)) rankInteractiveLayer(layer, counter, bottomFound, middleFound);
    }
    // After a removal that leaves 3 children, the entry under 3 still names a layer from before
    // and is dropped.
    for (const rt::Dynamic& key : layersToDraw->keys())
        if (key.toInt() >= children) layersToDraw->remove(key);
}

void Engine::moveLayerToOrder(const LayerPtr& layer, int order) {
    if (!layer || !master) return;
    // The inner max keeps the upper bound at 0 when master has no children, since std::clamp needs
    // a lower bound that is not above the upper one.
    const int target = std::clamp(order, 0, std::max(master->childCount() - 1, 0));
    if (layer->getOrder() == target) return;
    master->moveChildTo(layer, target);
    refreshLayers();
}

Engine::LayerPtr Engine::getLayer(int refType, const std::string& ref) {
    if (refType == 0) {
        const rt::Dynamic id = rt::Std::parseInt(ref);
        // Text that does not parse as a number is looked up as ID 0.
        return getLayerById(id.isNull() ? 0 : id.toInt());
    }
    return getLayerByName(ref);
}

Engine::LayerPtr Engine::getLayerById(int ID) {
    // The fallback is topLayer, which may itself be null before any interactive layer was ranked,
    // so a result still needs a null test.
    if (LayerPtr layer = layers ? layers->get(ID) : nullptr) return layer;
    assumeTopLayer("Layer ID \"" + std::to_string(ID) + "\" does not exist");
    return topLayer;
}

Engine::LayerPtr Engine::getLayerByName(const std::string& name) {
    if (LayerPtr layer = layersByName ? asLayer(layersByName->get(name)) : nullptr) return layer;
    assumeTopLayer("Layer name \"" + name + "\" does not exist");
    return topLayer;
}

Engine::LayerPtr Engine::getLayerByOrder(int order) {
    if (order == FRONT) return topLayer;
    if (order == MIDDLE) return middleLayer;
    if (order == BACK) return bottomLayer;
    assumeTopLayer("Layer order identifier \"" + std::to_string(order) + "\" is not FRONT, MIDDLE, or BACK.");
    return topLayer;
}

int Engine::getTopLayer() { return topLayer ? topLayer->getLayerID() : 0; }
int Engine::getMiddleLayer() { return middleLayer ? middleLayer->getLayerID() : 0; }
int Engine::getBottomLayer() { return bottomLayer ? bottomLayer->getLayerID() : 0; }

int Engine::getNextLayerID() {
    // Starting at -1 gives 0 for an empty table. IDs 0, 1 and 5 give 6: gaps are not filled.
    int highest = -1;
    if (layers)
        for (int id : layers->keys()) highest = std::max(highest, id);
    return highest + 1;
}

int Engine::getNumberOfLayers() { return master ? master->childCount() : 0; }

int Engine::getOrderOfLayer(const LayerPtr& layer) { return layer ? layer->getOrder() : 0; }

void Engine::setLayerScrollFactor(const LayerPtr& layer, double x, std::optional<double> y) {
    // Without a y, the x factor serves both axes.
    if (layer) layer->setScrollFactors(x, y.value_or(x));
}

void Engine::setScrollFactor(int layerID, double x, std::optional<double> y) { setLayerScrollFactor(getLayerById(layerID), x, y); }

void Engine::moveActorToLayer(const ActorPtr& actor, const LayerPtr& layer) {
    if (!actor || !layer) return;
    LayerPtr current = actor->layer.lock();
    if (current == layer) return;
    // Another scroll factor changes where the actor is drawn, so the flag makes postUpdate rebuild
    // its drawing matrix.
    if (!current || current->getScrollFactorX() != layer->getScrollFactorX() ||
        current->getScrollFactorY() != layer->getScrollFactorY())
        actor->updateMatrix = true;
    if (layer == hudLayer) {
        if (actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS) actor->setBodyAlwaysActive(true);
        actor->isHUD = true;
        // Remembers the layer the actor had before the HUD; it is null for an actor that had none.
        actor->cachedLayer = current;
    }
    // Must run before actor->layer is set to the new layer, because removeActorFromLayer ignores
    // an actor whose layer is not the one given. Leaving the HUD layer also undoes the HUD state
    // there.
    if (current) removeActorFromLayer(actor, current);
    layer->addActor(actor);
    actor->layer = layer;
}

void Engine::removeActorFromLayer(const ActorPtr& actor, const LayerPtr& layer) {
    if (!actor || !layer || actor->layer.lock() != layer) return;
    if (layer == hudLayer) {
        // Returns the body to the actor's own alwaysSimulate setting, which entering the HUD layer
        // had overridden.
        if (actor->physicsMode == models::PhysicsMode::NORMAL_PHYSICS) actor->setBodyAlwaysActive(actor->alwaysSimulate);
        actor->isHUD = false;
        actor->cachedLayer.reset();
    }
    if (layer->removeActor(actor)) actor->layer.reset();
}

void Engine::stepActorLayer(const ActorPtr& actor, int step) {
    if (!actor || actor->isHUD || !layersToDraw) return;
    LayerPtr current = actor->layer.lock();
    if (!current) return;
    // Passes over layers that are not interactive and stops at the first order without an entry.
    // From order 0, with a background layer at 1 and an interactive one at 2, a step of 1 lands on
    // 2; with nothing suitable ahead the actor stays.
    for (int i = current->getOrder() + step; layersToDraw->exists(i); i += step) {
        LayerPtr layer = asLayer(layersToDraw->get(i));
        if (isInteractive(layer)) {
            moveActorToLayer(actor, layer);
            return;
        }
    }
}

void Engine::bringForward(const ActorPtr& actor) { stepActorLayer(actor, 1); }
void Engine::sendBackward(const ActorPtr& actor) { stepActorLayer(actor, -1); }

void Engine::bringToFront(const ActorPtr& actor) {
    // moveActorToLayer does nothing when topLayer is null or already holds the actor.
    if (actor && !actor->isHUD) moveActorToLayer(actor, topLayer);
}

void Engine::sendToBack(const ActorPtr& actor) {
    if (actor && !actor->isHUD) moveActorToLayer(actor, bottomLayer);
}

}  // namespace com::tessary
