// The program on the lasers' proving ground (the game's pack started with
// its proving configuration): the cannon's first shot has met the mirror
// (972) and flies up the column above it, none has gone on to its right,
// and the electric ball has left where it started.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The placeholder colours of the laser shot (977) and the ball (5802).
constexpr std::uint32_t SHOT = 0xff3030, BALL = 0x30e0ff;
// The mirror's box and the ball's start, in game pixels.
constexpr double MIRROR_X = 112, MIRROR_Y = 112, MIRROR_SIZE = 16, BALL_START_X = 220 + 6;

// The window's colour depth is 16 bits: a few steps per channel.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

struct Count {
    int above = 0;    // in the mirror's column, above it
    int beyond = 0;   // right of the mirror, in its rows
    int pixels = 0;
    double centreX = 0;
};

// Pixels of a colour, in game pixels (the screen is 320 wide).
Count count(const fw::BitmapData& image, std::uint32_t colour) {
    Count c;
    const double scale = image.get_width() / 320.0;
    double sumX = 0;
    for (int y = 0; y < image.get_height(); ++y) {
        for (int x = 0; x < image.get_width(); ++x) {
            if (!near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, colour)) continue;
            const double gx = x / scale, gy = y / scale;
            ++c.pixels;
            sumX += gx;
            if (gx >= MIRROR_X && gx < MIRROR_X + MIRROR_SIZE && gy < MIRROR_Y) ++c.above;
            if (gx >= MIRROR_X + MIRROR_SIZE && gy >= MIRROR_Y - 8 && gy < MIRROR_Y + MIRROR_SIZE + 8) ++c.beyond;
        }
    }
    if (c.pixels > 0) c.centreX = sumX / c.pixels;
    return c;
}

TEST(ProgramProvingLasers, TheMirrorTurnsTheShotUpAndTheBallMoves) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    auto r = program.run({"--config", "config/game-config-proving-lasers.json"}, 300, "lasers.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = program.picture("lasers.png");
    ASSERT_TRUE(image);
    const Count shots = count(*image, SHOT);
    EXPECT_GT(shots.above, 0) << "no shot above the mirror";
    EXPECT_EQ(shots.beyond, 0) << "a shot went past the mirror";
    const Count ball = count(*image, BALL);
    ASSERT_GT(ball.pixels, 10) << "no ball";
    EXPECT_GT(std::abs(ball.centreX - BALL_START_X), 4) << "the ball did not move";
}

}  // namespace
