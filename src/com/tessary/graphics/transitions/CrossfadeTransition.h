#pragma once
// Lays a still picture of a display object (the engine's root, so all of
// the screen) over the new scene and fades it away.

#include "com/tessary/graphics/transitions/Transition.h"

namespace com::tessary::graphics::transitions {

class CrossfadeTransition : public Transition {
public:
    CrossfadeTransition(std::shared_ptr<engine::SceneNode> oldImg, double duration);

    void start() override;
    void cleanup() override;

    // Pictured at start.
    std::shared_ptr<engine::SceneNode> oldImg;
    std::shared_ptr<fw::BitmapData> bitmap;
    std::shared_ptr<fw::Shape> rect;
};

}  // namespace com::tessary::graphics::transitions
