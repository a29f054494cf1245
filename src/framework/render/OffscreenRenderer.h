#pragma once
// Draws a draw list into an image at once (BitmapData.draw). The GL back
// end registers itself while it lives; without one nothing is drawn.

#include "framework/render/DrawList.h"

namespace fw {

class OffscreenRenderer {
public:
    virtual ~OffscreenRenderer() = default;
    // Composites `list` over the current pixels of `target` (the list's
    // coordinates are the image's pixels, y down) and leaves the result in
    // the image's CPU pixels.
    virtual void drawInto(BitmapData& target, const DrawList& list) = 0;
    // The texture of `image`, made or uploaded again when stale.
    virtual unsigned uploadTexture(BitmapData& image) = 0;

    static OffscreenRenderer* current() { return current_; }
    static void setCurrent(OffscreenRenderer* r) { current_ = r; }

private:
    static inline OffscreenRenderer* current_ = nullptr;
};

}  // namespace fw
