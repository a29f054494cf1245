#pragma once
// The drawing context of the drawing pass: one object handed to every
// drawing listener, re-targeted and re-translated for each actor rather
// than made anew. It draws into `graphics`, offset by its translation, with
// its current settings (alpha, stroke, colours, font).

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Object.h"

#include <memory>

namespace fw {
class Graphics;
}

namespace com::tessary::engine {

class DrawingContext : public rt::Object {
public:
    // Alpha 1, stroke size 0, fill and stroke colour 0, the default font.
    virtual void resetGraphicsSettings() = 0;
    // Drawing calls are placed relative to the actor: its drawn position
    // when it moves smoothly, else its collision box.
    virtual void translateToActor(const SceneActorPtr& actor) = 0;
    // Drawing calls are placed relative to the screen's top-left.
    virtual void translateToScreen() = 0;
    // Ages the cache of rendered strings by one frame, dropping those that
    // ran out; the cache is shared by every context.
    virtual void visitStringCache() = 0;
    // The asset scale changed: draws at that scale (scaleX = scaleY) and
    // goes back to the default font at it.
    virtual void setAssetScale(double) {}

    // Where drawing calls go; null until the drawing pass sets it.
    std::shared_ptr<fw::Graphics> graphics;
};

using DrawingContextPtr = std::shared_ptr<DrawingContext>;

}  // namespace com::tessary::engine
