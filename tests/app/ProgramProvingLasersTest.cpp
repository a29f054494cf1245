// The program on the lasers' proving ground (the proving grounds over the
// game's pack, started with its configuration): the cannon's first shot has met the mirror
// (972) and flies up the column above it, none has gone on to its right,
// and the electric ball has left where it started.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace program_proving_lasers_test {

namespace {

// The placeholder pictures are shaded: the shot (977) is the only strong
// red, the electric ball (5802) the only strong cyan.
bool shotColour(std::uint32_t c) { return ((c >> 16) & 0xff) > 0x98 && ((c >> 8) & 0xff) < 0x60 && (c & 0xff) < 0x60; }
bool ballColour(std::uint32_t c) { return ((c >> 16) & 0xff) < 0x80 && ((c >> 8) & 0xff) > 0xa0 && (c & 0xff) > 0xc0; }
// The mirror's box and the ball's start, in game pixels.
constexpr double MIRROR_X = 112, MIRROR_Y = 112, MIRROR_SIZE = 16, BALL_START_X = 220 + 6;

struct Count {
    int above = 0;    // in the mirror's column, above it
    int beyond = 0;   // right of the mirror, in its rows
    int pixels = 0;
    double centreX = 0;
};

// Pixels of a colour, in game pixels (the screen is 320 wide).
Count count(const fw::BitmapData& image, bool (*colour)(std::uint32_t)) {
    Count c;
    const double scale = image.get_width() / 320.0;
    double sumX = 0;
    for (int y = 0; y < image.get_height(); ++y) {
        for (int x = 0; x < image.get_width(); ++x) {
            if (!colour(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff)) continue;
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
    testsupport::PackProgram program(testsupport::PackProgram::PROVING);
    // 2.6 s: the first shot turned up at about 1.9 s; the second has just
    // left the cannon; the ball is on its way back from the right wall.
    auto r = program.run({"--config", "config/game-config-proving-lasers.json"}, 260, "lasers.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = program.picture("lasers.png");
    ASSERT_TRUE(image);
    const Count shots = count(*image, shotColour);
    EXPECT_GT(shots.above, 0) << "no shot above the mirror";
    EXPECT_EQ(shots.beyond, 0) << "a shot went past the mirror";
    const Count ball = count(*image, ballColour);
    ASSERT_GT(ball.pixels, 10) << "no ball";
    EXPECT_GT(std::abs(ball.centreX - BALL_START_X), 12) << "the ball did not move";
}

}  // namespace

}  // namespace program_proving_lasers_test
