#pragma once
// A scene's solid background colour, drawn behind everything else.

#include "com/tessary/models/Background.h"
#include "com/tessary/models/Resource.h"

namespace com::tessary::models::background {

class ColorBackground : public Resource, public Background {
public:
    static inline int WHITE = -1;
    static inline int TRANSPARENT = -2;

    ColorBackground() : ColorBackground(0) {}
    // WHITE becomes 0xFFFFFF.
    explicit ColorBackground(int color);

    void update() override {}
    // Clears the graphics and fills (0, 0, w, h) opaque; nothing at all
    // when the colour is TRANSPARENT.
    void draw(fw::Graphics* graphics, int x, int y, int w, int h) override;

    // 0xRRGGBB, or TRANSPARENT.
    int bgColor = 0;
};

}  // namespace com::tessary::models::background
