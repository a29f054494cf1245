#pragma once
// Printable ASCII of one font at one pixel size, baked into an image whose
// pixels are white with the glyph coverage as alpha, so a vertex colour
// tints them. The sans face comes from the system's DejaVu Sans.

#include "framework/display/BitmapData.h"

#include <array>
#include <memory>
#include <string>

namespace fw {

class GlyphAtlas {
public:
    struct Quad {
        float x0, y0, x1, y1;  // relative to the pen on the baseline
        float u0, v0, u1, v1;
    };

    // Null when the font file cannot be read. Atlases are shared per size.
    static std::shared_ptr<GlyphAtlas> forSize(int pixelSize);
    static const char* defaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

    const BitmapDataPtr& image() const { return image_; }
    // Places `c` at the pen and moves the pen; false for characters the
    // atlas lacks (the pen still moves by a space).
    bool glyph(char c, float& penX, Quad& out) const;
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }

private:
    struct Baked {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    BitmapDataPtr image_;
    std::array<Baked, 96> chars_{};
    float ascent_ = 0, lineHeight_ = 0;
};

}  // namespace fw
