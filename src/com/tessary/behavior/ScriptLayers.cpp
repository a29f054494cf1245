/*
 * Turns script calls on layers into changes on the engine's own objects. Visibility, opacity and
 * blend mode act on any layer through its base type, while scroll factors and drawing targets
 * depend on the concrete kind, found by a dynamic cast that also turns a null layer into no match.
 * The drawing functions share drawInto, which repoints the engine's one drawing context, so the
 * last successful call decides where later drawing goes.
 */
#include "com/tessary/behavior/ScriptLayers.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/tween/Actuate.h"
#include "framework/tween/Linear.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::behavior {

namespace {

using models::scene::Layer;
using models::scene::layers::BackgroundLayer;

// The drawing context's target, when there is one to point.
void drawInto(const std::shared_ptr<fw::Graphics>& graphics) {
    auto e = Engine::engine;
    // If the engine, its context or the graphics is missing, the earlier target stays in place; a
    // failed call never clears it.
    if (e && e->g && graphics) e->g->graphics = graphics;
}

}  // namespace

int ScriptLayers::getTopLayer() { return Engine::engine ? Engine::engine->getTopLayer() : 0; }
int ScriptLayers::getMiddleLayer() { return Engine::engine ? Engine::engine->getMiddleLayer() : 0; }
int ScriptLayers::getBottomLayer() { return Engine::engine ? Engine::engine->getBottomLayer() : 0; }

void ScriptLayers::showTileLayer(const LayerPtr& layer) {
    if (layer) layer->set_visible(true);
}

void ScriptLayers::hideTileLayer(const LayerPtr& layer) {
    if (layer) layer->set_visible(false);
}

// Scales the layer's 0 to 1 alpha, so a layer faded to 0.5 by fadeTileLayerTo reads as 50 here.
double ScriptLayers::getTileLayerOpacity(const LayerPtr& layer) { return layer ? layer->get_alpha() * 100 : 0; }

void ScriptLayers::fadeTileLayerTo(const LayerPtr& layer, double alpha, double duration, const rt::Dynamic& easing) {
    if (!layer) return;
    fw::TweenOptions options;
    options.ease = easing.isNull() ? fw::Linear::easeNone() : easing;
    // The target is the end value of alpha itself, not a percentage: pass 0.25, not 25, for a
    // quarter.
    fw::Actuate::tween(std::static_pointer_cast<fw::Sprite>(layer), duration, {{"alpha", alpha}}, options);
}

void ScriptLayers::setBlendModeForLayer(const LayerPtr& layer, const rt::Dynamic& blendMode) {
    if (!layer) return;
    layer->set_blendMode(blendMode);
    // Only the interactive kind holds a tiles object, and it may have none yet; other kinds keep
    // just the mode set above.
    if (auto interactive = std::dynamic_pointer_cast<Layer>(layer); interactive && interactive->tiles)
        interactive->tiles->set_blendMode(blendMode);
}

void ScriptLayers::setScrollFactorForLayer(const LayerPtr& layer, double scrollFactorX, double scrollFactorY) {
    // Backgrounds take the factors through their setter, interactive layers as plain fields. A
    // layer of neither kind, or null, falls through both branches.
    if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        background->setScrollFactor(scrollFactorX, scrollFactorY);
    } else if (auto interactive = std::dynamic_pointer_cast<Layer>(layer)) {
        interactive->scrollFactorX = scrollFactorX;
        interactive->scrollFactorY = scrollFactorY;
    }
}

void ScriptLayers::setDrawingLayer(const LayerPtr& layer) {
    if (auto interactive = std::dynamic_pointer_cast<Layer>(layer)) drawInto(interactive->overlayGraphics());
}

void ScriptLayers::setDrawingLayerToActorLayer(const std::shared_ptr<engine::SceneActor>& actor) {
    if (!actor) return;
    // The actor refers to its layer weakly, so an actor whose layer is gone leaves the drawing
    // target as it was.
    if (auto layer = actor->layer.lock()) drawInto(layer->overlayGraphics());
}

void ScriptLayers::setDrawingLayerToSceneLayer() {
    auto e = Engine::engine;
    if (e && e->transitionLayer) drawInto(e->transitionLayer->graphics());
}

void ScriptLayers::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptLayers::getTopLayer>("getTopLayer")
        .staticMethod<&ScriptLayers::getMiddleLayer>("getMiddleLayer")
        .staticMethod<&ScriptLayers::getBottomLayer>("getBottomLayer")
        .staticMethod<&ScriptLayers::showTileLayer>("showTileLayer")
        .staticMethod<&ScriptLayers::hideTileLayer>("hideTileLayer")
        .staticMethod<&ScriptLayers::getTileLayerOpacity>("getTileLayerOpacity")
        .staticMethod<&ScriptLayers::fadeTileLayerTo>("fadeTileLayerTo")
        .staticMethod<&ScriptLayers::setBlendModeForLayer>("setBlendModeForLayer")
        .staticMethod<&ScriptLayers::setScrollFactorForLayer>("setScrollFactorForLayer")
        .staticMethod<&ScriptLayers::setDrawingLayer>("setDrawingLayer")
        .staticMethod<&ScriptLayers::setDrawingLayerToActorLayer>("setDrawingLayerToActorLayer")
        .staticMethod<&ScriptLayers::setDrawingLayerToSceneLayer>("setDrawingLayerToSceneLayer");
}

}  // namespace com::tessary::behavior
