#pragma once
// Slides a still picture of the old scene off the screen while the live
// scene slides in behind it by the same distance: with "left" the new scene
// comes in from the left and the old picture leaves at the right.

#include "com/tessary/graphics/transitions/Transition.h"

namespace fw {
class Matrix;
}

namespace com::tessary::graphics::transitions {

class SlideTransition : public Transition {
public:
    static inline const std::string SLIDE_UP = "up";
    static inline const std::string SLIDE_DOWN = "down";
    static inline const std::string SLIDE_LEFT = "left";
    static inline const std::string SLIDE_RIGHT = "right";

    // The scene's container and background (the engine's master and colour
    // layers). The direction is not kept; an unknown one is traced and the
    // slide is complete at once.
    SlideTransition(std::shared_ptr<engine::SceneNode> sceneSpr, std::shared_ptr<engine::SceneNode> sceneCol, double duration,
                    std::optional<std::string> direction);

    void start() override;
    void draw(const std::shared_ptr<fw::Graphics>& g) override;
    void cleanup() override;

    std::shared_ptr<engine::SceneNode> sceneSpr;
    std::shared_ptr<engine::SceneNode> sceneCol;
    // The old scene, pictured at start.
    std::shared_ptr<fw::BitmapData> oldBitmap;
    // The live scene, pictured every frame.
    std::shared_ptr<fw::BitmapData> newBitmap;
    std::shared_ptr<fw::BitmapData> drawBitmap;
    std::shared_ptr<fw::Graphics> graphics;
    // Their translations are tweened.
    std::shared_ptr<fw::Matrix> oldSceneMatrix;
    std::shared_ptr<fw::Matrix> newSceneMatrix;
    // Where the old picture ends, pixels.
    double tx = 0;
    double ty = 0;
    std::shared_ptr<fw::Shape> rect;

private:
    void pictureScene(const std::shared_ptr<fw::BitmapData>& into) const;
};

}  // namespace com::tessary::graphics::transitions
