#pragma once
// One animation model shown for one actor: a bitmap that shows one frame of
// the model at a time, with its own frame index and timer. A synced looping
// model's frame comes from the model's shared timer instead. Frames change
// on screen only in updateBitmap, once per frame after the steps.

#include "com/tessary/graphics/AbstractAnimation.h"
#include "framework/display/Bitmap.h"
#include "runtime/WeakRef.h"

#include <memory>
#include <vector>

namespace com::tessary::models::actor {
class Animation;
}

namespace com::tessary::graphics {

class BitmapAnimation : public fw::Bitmap, public AbstractAnimation {
public:
    using Model = models::actor::Animation;

    // Made by name before its fields are written: no model.
    BitmapAnimation() = default;
    explicit BitmapAnimation(const std::shared_ptr<Model>& model);

    // At most one frame advances per call, whatever the elapsed time.
    void update(double elapsed) final;
    int getCurrentFrame() const override { return frameIndex; }
    int getNumFrames() const override { return numFrames; }
    // Out-of-range frames become 0; the model's shared frame follows.
    void setFrame(int frame) override;
    bool isFinished() const override { return finished; }
    void activate() override {}
    void reset() override;
    // As the drawing context draws an image; the alpha argument is unused.
    void draw(const rt::ObjectPtr& g, double x, double y, double angle, double alpha) override;
    // The model's list until this animation has its own.
    const std::vector<int>& getFrameDurations() const override;
    void setFrameDurations(int time) override;
    // Copies the list first, so the model's is never written.
    void setFrameDuration(int frame, int time) override;
    std::shared_ptr<fw::BitmapData> getCurrentImage() override;

    bool needsBitmapUpdate() const { return needsUpdate; }
    // Shows the current frame's image.
    void updateBitmap();
    // Recentres after the model's frames or size changed, and shows the frame.
    void framesUpdated();

    // The sprite owns the model; read without a share each step.
    rt::WeakRef<Model> model;
    int frameIndex = 0;
    double timer = 0;  // milliseconds on the current frame
    bool finished = false;
    bool needsUpdate = false;
    bool individualDurations = false;
    int numFrames = 0;

private:
    void centre(const Model& m);
    // False when the frames were moved to the graphics card (traced).
    bool imageReadable(Model* m);

    // This animation's own list, once individualDurations is set.
    std::vector<int> ownDurations_;
};

using BitmapAnimationPtr = std::shared_ptr<BitmapAnimation>;

}  // namespace com::tessary::graphics
