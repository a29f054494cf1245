#pragma once
// The root sprite all engine layers hang under; it knows the logical screen
// size chosen by the screen set-up.

#include "com/tessary/engine/SceneNode.h"

namespace com::tessary::engine {

class RootSprite : public SceneNode {
public:
    // Game pixels; may be fractional.
    virtual double logicalWidth() const = 0;
    virtual double logicalHeight() const = 0;
    virtual void setMouseEnabled(bool children, bool self) = 0;
    // The clip of the root, in scaled pixels.
    virtual void setScrollRect(double x, double y, double width, double height) = 0;
    // Chooses the screen scaling anew for the full-screen state: the
    // logical size, the asset scale and the root's own scale and place.
    virtual void initScreen(bool) {}
};

}  // namespace com::tessary::engine
