// The program on the game's content pack, started on the first level and
// on the options screen: both run their frames on the dummy back ends, and
// on a display the level's last picture shows its anchored on-screen
// control bottom left and its pause button top right. The second and the
// right-hand controls stand in scene coordinates, so where they show
// depends on the camera (the bench's pack test checks their places).

#include "framework/display/BitmapData.h"
#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace program_hud_pack_test {

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x && *x;
}

bool near(int rgb, int want) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(((rgb >> shift) & 0xFF) - ((want >> shift) & 0xFF)) >= 40) return false;
    }
    return true;
}

int pixelsOf(fw::BitmapData& image, int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near(image.getPixel(x, y), colour)) ++n;
    return n;
}

TEST(ProgramHudPack, TheFirstLevelAndTheOptionsRunOnTheDummyBackEnds) {
    for (const char* variant : {"config/game-config-intro-level.json", "config/game-config-options.json"}) {
        SCOPED_TRACE(variant);
        testsupport::PackProgram program;
        auto r = program.run({"--config", variant, "--backend", "dummy"}, 60);
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    }
}

TEST(ProgramHudPack, TheFirstLevelsPictureShowsTheControlsAndThePauseButton) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    auto r = program.run({"--config", "config/game-config-intro-level.json"}, 60, "shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = program.picture("shot.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_width(), 320);
    ASSERT_EQ(image->get_height(), 180);
    // Each 32 x 32: the left control at (0, 148), the pause button at (288, 0).
    const int LEFT = 0xD97762, PAUSE = 0xD9627E;
    EXPECT_GT(pixelsOf(*image, LEFT, 0, 148, 32, 180), 300);
    EXPECT_GT(pixelsOf(*image, PAUSE, 288, 0, 320, 32), 300);
    EXPECT_EQ(pixelsOf(*image, LEFT, 100, 40, 220, 120), 0) << "nowhere else";
}

}  // namespace

}  // namespace program_hud_pack_test
