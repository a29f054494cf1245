// Solid colour backgrounds: white and transparent codes, the fill drawn.

#include "com/tessary/models/background/ColorBackground.h"

#include "framework/display/Graphics.h"
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

namespace solid_background_test {

namespace {

using com::tessary::models::background::ColorBackground;
using Kind = fw::GraphicsCommand::Kind;

TEST(ColorBackgroundTest, DrawsItsColourOverTheWholeSurface) {
    // Each pair is a colour code and the fill expected from it. The code -1 is drawn as white,
    // while 0 stays black and other colours pass through unchanged.
    const std::pair<int, std::uint32_t> cases[] = {{-1, 0xFFFFFF}, {0, 0x000000}, {0x336699, 0x336699}};
    for (auto [color, drawn] : cases) {
        ColorBackground bg(color);
        EXPECT_EQ(bg.ID, 0);
        EXPECT_EQ(bg.atlasID, -1);
        EXPECT_EQ(bg.name, "Color Background");
        fw::Graphics g;
        // The circle is there to be removed. If draw did not clear first, the count below would be
        // 4 and the fill would not be command 0.
        g.drawCircle(1, 1, 1);
        bg.draw(&g, 50, 60, 1136, 640);
        const auto& cmds = g.commands();
        ASSERT_EQ(cmds.size(), 3u) << "cleared first";
        ASSERT_EQ(cmds[0].kind, Kind::BeginFill);
        EXPECT_EQ(cmds[0].fill->type, fw::GraphicsFill::Type::Solid);
        EXPECT_EQ(cmds[0].fill->color, drawn);
        EXPECT_EQ(cmds[0].fill->alpha, 1);
        ASSERT_EQ(cmds[1].kind, Kind::DrawRect);
        // The rectangle starts at 0, 0 although draw was given 50, 60; just the width and height
        // arguments reach it.
        EXPECT_EQ(std::vector<double>(cmds[1].v, cmds[1].v + 4), (std::vector<double>{0, 0, 1136, 640}));
        EXPECT_EQ(cmds[2].kind, Kind::EndFill);
    }
}

TEST(ColorBackgroundTest, TransparentLeavesTheSurfaceAlone) {
    ColorBackground bg(ColorBackground::TRANSPARENT);
    EXPECT_EQ(bg.bgColor, -2);
    fw::Graphics g;
    g.drawCircle(1, 1, 1);
    bg.draw(&g, 0, 0, 100, 100);
    // The old circle is still the sole command, so the transparent code (-2) skips the clearing as
    // well as the fill.
    ASSERT_EQ(g.commands().size(), 1u);
    EXPECT_EQ(g.commands()[0].kind, Kind::DrawCircle);

    // The class must also be found by its full name, with Background among the types it counts as.
    auto info = rt::ClassRegistry::instance().resolveClass("com.tessary.models.background.ColorBackground");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isA("com.tessary.models.Background"));
}

}  // namespace

}  // namespace solid_background_test
