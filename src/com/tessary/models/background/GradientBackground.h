#pragma once
// A scene's vertical two-colour background, drawn behind everything else.

#include "com/tessary/models/Background.h"
#include "com/tessary/models/Resource.h"

namespace com::tessary::models::background {

class GradientBackground : public Resource, public Background {
public:
    GradientBackground() : GradientBackground(0, 0) {}
    GradientBackground(int topColor, int bottomColor);

    void update() override {}
    // Clears the graphics and fills (0, 0, w, h) from top to bottom colour.
    void draw(fw::Graphics* graphics, int x, int y, int w, int h) override;

    // 0xRRGGBB
    int topColor = 0;
    int bottomColor = 0;
};

}  // namespace com::tessary::models::background
