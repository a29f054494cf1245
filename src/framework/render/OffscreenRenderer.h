#pragma once
// Draws a draw list into an image at once (BitmapData.draw). The GL back
// end registers itself while it lives; without one nothing is drawn.

#include "framework/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace fw {

class OffscreenRenderer {
public:
    virtual ~OffscreenRenderer() = default;
    // Composites `list` over the current pixels of `target` (the list's
    // coordinates are the image's pixels, y down). The result stays in the
    // image's texture; the image is marked so that its next CPU read
    // fetches it (readBack). A GPU-only image is drawn into all the same.
    virtual void drawInto(BitmapData& target, const DrawList& list) = 0;
    // The straight ARGB pixels of `image`'s texture into `argb`, rows from
    // the top; left alone when this renderer holds no texture for it.
    virtual void readBack(const BitmapData& image, std::vector<std::uint32_t>& argb) = 0;
    // The texture of `image`, made or uploaded again when stale.
    virtual unsigned uploadTexture(BitmapData& image) = 0;

    static OffscreenRenderer* current() { return current_; }
    static void setCurrent(OffscreenRenderer* r) { current_ = r; }

private:
    static inline OffscreenRenderer* current_ = nullptr;
};

}  // namespace fw
