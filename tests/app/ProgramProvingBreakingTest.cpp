// The program on the breaking ground (the proving grounds over the game's
// pack, started with its configuration): after 200 steps the block the player was dropped
// onto has cracked and broken, the player stands on the floor below where
// it stood, and the burst shows where the block was.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace program_proving_breaking_test {

namespace {

// The placeholder pictures' colours, shaded: near enough to the base.
bool near(std::uint32_t c, std::uint32_t base, int by = 24) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((c >> shift) & 0xff), b = static_cast<int>((base >> shift) & 0xff);
        if (std::abs(a - b) > by) return false;
    }
    return true;
}
constexpr std::uint32_t BLOCK = 0xba9a54, PLAYER = 0x6291d9, BURST = 0xd9629b;

// Pixels of a colour inside a box of game pixels (the screen is 320 wide).
int pixels(const fw::BitmapData& image, std::uint32_t colour, double x0, double y0, double x1, double y1) {
    const double scale = image.get_width() / 320.0;
    int n = 0;
    for (int y = 0; y < image.get_height(); ++y) {
        for (int x = 0; x < image.get_width(); ++x) {
            const double gx = x / scale, gy = y / scale;
            if (gx < x0 || gx >= x1 || gy < y0 || gy >= y1) continue;
            n += near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, colour);
        }
    }
    return n;
}

TEST(ProgramProvingBreaking, TheBlockBreaksUnderThePlayerWhoLandsOnTheFloor) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program(testsupport::PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-breaking.json"}, 200, "breaking.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = program.picture("breaking.png");
    ASSERT_TRUE(image);
    // The block stood at (48, 96), 16 x 16; the floor's top is at 144.
    EXPECT_GT(pixels(*image, BLOCK, 112, 96, 144, 112), 20) << "the two other blocks stand";
    EXPECT_LT(pixels(*image, BLOCK, 48, 96, 64, 112), 5) << "the block is gone";
    EXPECT_GT(pixels(*image, PLAYER, 40, 120, 72, 144), 20) << "the player on the floor below it";
    EXPECT_LT(pixels(*image, PLAYER, 40, 40, 72, 112), 5);
    EXPECT_GT(pixels(*image, BURST, 44, 96, 68, 112), 5) << "the burst where it stood";
}

}  // namespace

}  // namespace program_proving_breaking_test
