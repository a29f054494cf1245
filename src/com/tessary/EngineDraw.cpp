// The drawing pass, once per frame after the steps: what code draws (the
// drawing listeners of actors and of the scene), the tile layers whose view
// changed, the rendered-string cache, the running transition and the frame
// capture of the first screen shader. Actors are display objects and need
// no drawing of their own.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/engine/SceneTransition.h"
#include "com/tessary/engine/ScreenShader.h"
#include "framework/display/Graphics.h"
#include "runtime/Array.h"
#include "runtime/Std.h"

namespace com::tessary {

namespace {
void clear(const std::shared_ptr<fw::Graphics>& graphics) {
    if (graphics) graphics->clear();
}
}  // namespace

void Engine::draw() {
    if (!scene) return;

    // What a listener drew lasts one frame.
    for (const LayerPtr& layer : interactiveLayers)
        if (layer) clear(layer->overlayGraphics());
    if (hudLayer) clear(hudLayer->overlayGraphics());
    const std::shared_ptr<fw::Graphics> screen = transitionLayer ? transitionLayer->graphics() : nullptr;
    clear(screen);

    const rt::Dynamic context(g);
    if (g) {
        g->graphics = screen;
        g->resetGraphicsSettings();
        // Every live actor, on screen or not, paused or not.
        if (allActors && !allActors->isEmpty()) {
            const ActorTable* table = allActors.get();
            auto& it = allActors->iterator();
            // A listener that drops the scene's actors ends the walk.
            while (allActors.get() == table && it.hasNext()) {
                ActorPtr a = it.next();
                if (!a || !a->whenDrawingListeners || a->whenDrawingListeners->empty()) continue;
                LayerPtr layer = a->layer.lock();
                if (!layer) continue;
                g->graphics = layer->overlayGraphics();
                g->translateToActor(a);
                g->resetGraphicsSettings();
                invokeListeners4(a->whenDrawingListeners, context, 0, 0);
            }
        }
    }

    // Tiles keep what they drew: only a view that crossed a tile, or an
    // animated tile that changed its frame, redraws them.
    for (const LayerPtr& layer : interactiveLayers) {
        if (!layer || !(layer->isCameraMoved() || tileUpdated)) continue;
        layer->drawTiles(rt::Std::toInt(layer->getScrollFactorX() * cameraX), rt::Std::toInt(layer->getScrollFactorY() * cameraY));
        layer->setCameraMoved(false);
    }
    tileUpdated = false;

    if (g) {
        // The scene's listeners go on with the settings the last actor
        // listener left.
        g->graphics = screen;
        g->translateToScreen();
        invokeListeners4(whenDrawingListeners, context, 0, 0);
        g->visitStringCache();
    }

    if (leave && leave->isActive()) {
        leave->draw(nullptr);
    } else if (enter && enter->isActive()) {
        enter->draw(nullptr);
    }

    if (shaders && !shaders->empty())
        if (auto first = shaders->get(0).as<engine::ScreenShader>()) first->capture();
}

}  // namespace com::tessary
