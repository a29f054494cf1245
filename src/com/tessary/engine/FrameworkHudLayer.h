#pragma once
// The HUD layer on a framework sprite: screen-anchored, so the camera never
// moves it. Its overlay, in front of the actors, takes the drawing of the
// HUD actors. Stands in until the HUD is made as a scene layer.

#include "com/tessary/engine/FrameworkBacked.h"
#include "com/tessary/engine/SceneLayer.h"

namespace fw {
class Sprite;
}

namespace com::tessary::engine {

class FrameworkHudLayer final : public FrameworkBacked<SceneLayer> {
public:
    FrameworkHudLayer();
    void updatePosition(double cameraX, double cameraY, double elapsed) override;
    std::shared_ptr<fw::Graphics> overlayGraphics() override;
    // Actors go behind the overlay.
    void addChild(std::shared_ptr<DisplayObject> child) override;

private:
    std::shared_ptr<fw::Sprite> overlay_;
};

}  // namespace com::tessary::engine
