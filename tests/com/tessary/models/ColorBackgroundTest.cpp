// Scene colour backgrounds: their fixed identity, white and transparent.

#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "framework/display/Graphics.h"

#include <gtest/gtest.h>

namespace color_background_test {

namespace {

using com::tessary::models::background::ColorBackground;
using com::tessary::models::background::GradientBackground;

TEST(ColorBackgroundTest, WhiteIsOpaqueWhiteAndTransparentDrawsNothing) {
    ColorBackground white(ColorBackground::WHITE);
    // The caller passes only a colour, so the string ID and the atlas ID of -1 checked here are
    // set by the class itself.
    EXPECT_EQ(white.bgColor, 0xFFFFFF);
    EXPECT_EQ(white.sID, "0,Color Background");
    EXPECT_EQ(white.atlasID, -1);

    // A filled rectangle goes in first so that the command count is not zero. A transparent draw
    // that cleared the graphics would then lower the count, which an empty list could not show.
    fw::Graphics g;
    g.beginFill(0x123456);
    g.drawRect(0, 0, 1, 1);
    g.endFill();
    auto before = g.commands().size();
    ColorBackground(ColorBackground::TRANSPARENT).draw(&g, 0, 0, 10, 10);
    EXPECT_EQ(g.commands().size(), before);  // not even cleared

    ColorBackground(0x00FF00).draw(&g, 5, 5, 10, 10);
    EXPECT_FALSE(g.isEmpty());
    GradientBackground gradient(0xFF0000, 0x0000FF);
    EXPECT_EQ(gradient.name, "Gradient Background");
    gradient.draw(&g, 0, 0, 10, 10);
    EXPECT_FALSE(g.isEmpty());
}

}  // namespace

}  // namespace color_background_test
