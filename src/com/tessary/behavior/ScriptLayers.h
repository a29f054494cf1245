#pragma once
// The scripts' layer functions: the top, middle and bottom layer, showing,
// hiding, fading, blending and scrolling a layer, and which layer the
// drawing context draws into. Script's statics of the same names forward
// here. A null layer changes nothing.

#include "runtime/Dynamic.h"

#include <memory>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::engine {
class SceneActor;
}

namespace com::tessary::models::scene::layers {
class RegularLayer;
}

namespace com::tessary::behavior {

class Script;

class ScriptLayers {
public:
    using LayerPtr = std::shared_ptr<models::scene::layers::RegularLayer>;

    ScriptLayers() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Layer IDs; 0 without a running engine.
    static int getTopLayer();
    static int getMiddleLayer();
    static int getBottomLayer();

    // The whole layer, its actors included.
    static void showTileLayer(const LayerPtr& layer);
    static void hideTileLayer(const LayerPtr& layer);
    // Percent.
    static double getTileLayerOpacity(const LayerPtr& layer);
    // `alpha` 0 to 1 over `duration` seconds; null easing is linear. Stops
    // the layer's running alpha tweens.
    static void fadeTileLayerTo(const LayerPtr& layer, double alpha, double duration, const rt::Dynamic& easing = rt::Dynamic());
    // An interactive layer's tiles take the blend mode too.
    static void setBlendModeForLayer(const LayerPtr& layer, const rt::Dynamic& blendMode);
    static void setScrollFactorForLayer(const LayerPtr& layer, double scrollFactorX, double scrollFactorY);

    // The drawing context draws into an interactive layer's overlay; other
    // layers change nothing.
    static void setDrawingLayer(const LayerPtr& layer);
    static void setDrawingLayerToActorLayer(const std::shared_ptr<engine::SceneActor>& actor);
    // Above all layers, on the transition layer.
    static void setDrawingLayerToSceneLayer();
};

}  // namespace com::tessary::behavior
