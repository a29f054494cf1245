#pragma once
// A scene layer (and the HUD layer) as the step places it each step and the
// drawing pass draws into it. The drawing defaults are those of a layer
// with neither overlay nor tiles.

#include "com/tessary/engine/DisplayObject.h"

namespace com::tessary::engine {

class SceneLayer : public DisplayObject {
public:
    // Camera position in scaled pixels, elapsed milliseconds.
    virtual void updatePosition(double cameraX, double cameraY, double elapsed) = 0;

    // The graphics the drawing listeners of the layer's actors draw into,
    // placed with the layer; null when it has no overlay.
    virtual std::shared_ptr<fw::Graphics> overlayGraphics() { return nullptr; }
    virtual double getScrollFactorX() const { return 0; }
    virtual double getScrollFactorY() const { return 0; }
    // The camera crossed a tile boundary for this layer since its tiles
    // were last drawn.
    virtual bool isCameraMoved() const { return false; }
    virtual void setCameraMoved(bool) {}
    // Draws the tiles visible from the view offset (scaled pixels, already
    // multiplied by the scroll factors).
    virtual void drawTiles(int, int) {}
};

using SceneLayerPtr = std::shared_ptr<SceneLayer>;

}  // namespace com::tessary::engine
