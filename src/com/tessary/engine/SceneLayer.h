#pragma once
// A scene layer (and the HUD layer) as the step places it each step.

#include "com/tessary/engine/DisplayObject.h"

namespace com::tessary::engine {

class SceneLayer : public DisplayObject {
public:
    // Camera position in scaled pixels, elapsed milliseconds.
    virtual void updatePosition(double cameraX, double cameraY, double elapsed) = 0;
};

using SceneLayerPtr = std::shared_ptr<SceneLayer>;

}  // namespace com::tessary::engine
