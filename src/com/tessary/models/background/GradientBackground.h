#pragma once
// A scene's vertical two-colour backdrop, top colour to bottom colour.

#include "com/tessary/models/Background.h"
#include "com/tessary/models/Resource.h"

namespace com::tessary::models::background {

class GradientBackground : public Resource, public Background {
public:
    GradientBackground() : GradientBackground(0, 0) {}
    GradientBackground(int topColor, int bottomColor);

    void loadGraphics() override {}
    void unloadGraphics() override {}
    void update() override {}
    // Fills (0, 0, w, h) with the gradient running top to bottom.
    void draw(fw::Graphics* graphics, int x, int y, int w, int h) override;
    // By-name form of draw.
    void drawOn(const rt::ObjectPtr& graphics, int x, int y, int w, int h);

    // 0xRRGGBB
    int topColor = 0;
    int bottomColor = 0;
};

}  // namespace com::tessary::models::background
