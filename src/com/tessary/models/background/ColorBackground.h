#pragma once
// A scene's solid colour backdrop, drawn by the engine into its colour layer.

#include "com/tessary/models/Background.h"
#include "com/tessary/models/Resource.h"

namespace com::tessary::models::background {

class ColorBackground : public Resource, public Background {
public:
    static int WHITE;
    static int TRANSPARENT;

    ColorBackground() : ColorBackground(0) {}
    // WHITE becomes 0xFFFFFF.
    explicit ColorBackground(int color);

    void loadGraphics() override {}
    void unloadGraphics() override {}
    void update() override {}
    // Fills (0, 0, w, h); TRANSPARENT leaves the surface as it is.
    void draw(fw::Graphics* graphics, int x, int y, int w, int h) override;
    // By-name form of draw.
    void drawOn(const rt::ObjectPtr& graphics, int x, int y, int w, int h);

    // 0xRRGGBB
    int bgColor = 0;
};

}  // namespace com::tessary::models::background
