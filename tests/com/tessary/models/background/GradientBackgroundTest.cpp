// Vertical two-colour gradients over the whole surface.

#include "com/tessary/models/background/GradientBackground.h"

#include "framework/display/Graphics.h"

#include <gtest/gtest.h>

namespace gradient_background_test {

namespace {

using com::tessary::models::background::GradientBackground;
using Kind = fw::GraphicsCommand::Kind;

TEST(GradientBackgroundTest, RampRunsFromTopColourAtTheTopToBottomColourAtTheBottom) {
    GradientBackground bg(0xFF0000, 0x0000FF);
    EXPECT_EQ(bg.name, "Gradient Background");
    EXPECT_EQ(bg.atlasID, -1);
    fw::Graphics g;
    g.drawCircle(1, 1, 1);
    bg.draw(&g, 7, 9, 1136, 640);
    const auto& cmds = g.commands();
    ASSERT_EQ(cmds.size(), 3u);
    ASSERT_EQ(cmds[0].kind, Kind::BeginFill);
    const auto& fill = *cmds[0].fill;
    ASSERT_EQ(fill.type, fw::GraphicsFill::Type::Gradient);
    ASSERT_NE(fill.bitmap, nullptr);
    EXPECT_EQ(fill.bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(fill.bitmap->getPixel32(fill.bitmap->get_width() - 1, 0), 0xFF0000FFu);
    // The ramp's ends (pixels 0 and 256 of its middle row) land at the top
    // and bottom middle of the surface.
    const auto& m = fill.matrix;
    for (auto [px, wantY] : {std::pair{0.0, 0.0}, {256.0, 640.0}}) {
        EXPECT_NEAR(m.a * px + m.c * 0.5 + m.tx, 568.0, 1e-6) << px;
        EXPECT_NEAR(m.b * px + m.d * 0.5 + m.ty, wantY, 1e-6) << px;
    }
    ASSERT_EQ(cmds[1].kind, Kind::DrawRect);
    EXPECT_EQ(std::vector<double>(cmds[1].v, cmds[1].v + 4), (std::vector<double>{0, 0, 1136, 640}));
    EXPECT_EQ(cmds[2].kind, Kind::EndFill);
}

}  // namespace

}  // namespace gradient_background_test
