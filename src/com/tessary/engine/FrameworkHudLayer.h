#pragma once
// The HUD layer on a framework sprite: screen-anchored, so the camera never
// moves it. Stands in until the scene layers arrive with their own class.

#include "com/tessary/engine/FrameworkBacked.h"
#include "com/tessary/engine/SceneLayer.h"

namespace com::tessary::engine {

class FrameworkHudLayer final : public FrameworkBacked<SceneLayer> {
public:
    FrameworkHudLayer();
    void updatePosition(double cameraX, double cameraY, double elapsed) override;
};

}  // namespace com::tessary::engine
