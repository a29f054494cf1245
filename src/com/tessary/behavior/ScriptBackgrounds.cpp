/*
 * Lets scripts change the backgrounds of the running engine: picture layers and the single colour
 * layer behind them. A new layer is built with an ID from the engine, filled with its picture and
 * then inserted. Calls on an existing layer first cast it to a background layer and do nothing
 * when the cast fails. Without a live engine, the calls that need one return without effect.
 */
#include "com/tessary/behavior/ScriptBackgrounds.h"

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "com/tessary/models/background/ImageBackground.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/display/BitmapData.h"
#include "framework/display/BlendMode.h"
#include "framework/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::behavior {

namespace {

using models::scene::layers::BackgroundLayer;

// Gives null for a null layer as well as for a layer of another kind, so callers need only one
// test.
std::shared_ptr<BackgroundLayer> backgroundOf(const ScriptBackgrounds::LayerPtr& layer) {
    return std::dynamic_pointer_cast<BackgroundLayer>(layer);
}

// Each call asks the engine for the next layer ID, so callers come here only after their own
// checks have passed.
std::shared_ptr<BackgroundLayer> newLayer(Engine& e, const std::string& layerName, int order, int resourceID) {
    return std::make_shared<BackgroundLayer>(e.getNextLayerID(), layerName, order, 0, 0, 1.0, rt::Dynamic(fw::BlendMode::NORMAL), resourceID, false);
}

}  // namespace

void ScriptBackgrounds::addBackground(const std::string& backgroundName, const std::string& layerName, int order) {
    auto e = Engine::engine;
    if (!e) return;
    auto resource = Data::get()->resourceByName(backgroundName);
    if (!resource) return;
    auto layer = newLayer(*e, layerName, order, resource->ID);
    // Loading comes before insertion, so the engine does not receive a layer whose load has yet to
    // run.
    layer->load();
    e->insertLayer(layer, order);
}

void ScriptBackgrounds::addBackgroundFromImage(const ImagePtr& img, bool tiled, const std::string& layerName, int order) {
    auto e = Engine::engine;
    if (!e) return;
    // The -1 takes the place of a resource ID, because the picture comes from the image and not
    // from the content registry.
    auto layer = newLayer(*e, layerName, order, -1);
    layer->loadFromImg(img, tiled);
    e->insertLayer(layer, order);
}

void ScriptBackgrounds::changeBackground(const LayerPtr& layer, const std::string& newBackName) {
    auto background = backgroundOf(layer);
    if (!background) return;
    // The cast gives null both for an unknown name and for a resource of another kind; the layer
    // then keeps the picture it has.
    auto resource = std::dynamic_pointer_cast<models::background::ImageBackground>(Data::get()->resourceByName(newBackName));
    if (resource) background->reload(resource->ID);
}

void ScriptBackgrounds::changeBackgroundImage(const LayerPtr& layer, const ImagePtr& img) {
    auto background = backgroundOf(layer);
    if (background && img) background->setImage(img);
}

void ScriptBackgrounds::removeBackground(const LayerPtr& layer) {
    auto background = backgroundOf(layer);
    if (background && Engine::engine) Engine::engine->removeLayer(background);
}

void ScriptBackgrounds::setScrollSpeedForBackground(const LayerPtr& layer, double xSpeed, double ySpeed) {
    // A layer that was given but is of another kind also ends here. It must not fall through to
    // the loop below, which changes all background layers and is meant for null only.
    if (layer) {
        if (auto background = backgroundOf(layer)) background->setScrollSpeed(xSpeed, ySpeed);
        return;
    }
    if (!Engine::engine) return;
    for (const auto& each : Engine::engine->backgroundLayers)
        if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(each)) background->setScrollSpeed(xSpeed, ySpeed);
}

void ScriptBackgrounds::setColorBackground(int color, std::optional<int> color2) {
    auto e = Engine::engine;
    if (!e || !e->colorLayer) return;
    // Clearing comes before the colour test, so NO_COLOR wipes the old drawing and then stops.
    if (auto graphics = e->colorLayer->graphics()) graphics->clear();
    if (color == NO_COLOR) return;
    // A missing second colour and -2 mean the same. Red 0xFF0000 alone gives a plain fill, and
    // with 0x0000FF a gradient from red to blue; -1 as the second colour still counts as a colour.
    if (!color2 || *color2 == NO_COLOR) {
        e->setColorBackground(std::make_shared<models::background::ColorBackground>(color));
    } else {
        e->setColorBackground(std::make_shared<models::background::GradientBackground>(color, *color2));
    }
}

void ScriptBackgrounds::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptBackgrounds::addBackground>("addBackground")
        .staticMethod<&ScriptBackgrounds::addBackgroundFromImage>("addBackgroundFromImage")
        .staticMethod<&ScriptBackgrounds::changeBackground>("changeBackground")
        .staticMethod<&ScriptBackgrounds::changeBackgroundImage>("changeBackgroundImage")
        .staticMethod<&ScriptBackgrounds::removeBackground>("removeBackground")
        .staticMethod<&ScriptBackgrounds::setScrollSpeedForBackground>("setScrollSpeedForBackground")
        .staticMethod<&ScriptBackgrounds::setColorBackground>("setColorBackground");
}

}  // namespace com::tessary::behavior
