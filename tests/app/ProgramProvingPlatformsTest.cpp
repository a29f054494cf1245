// The program on the platforms' proving ground (the proving grounds over
// the game's pack, started with its configuration): the player stands on the horizontal
// moving platform and travels with it, so between two moments both have
// moved by the same distance and the player is still standing on it.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace program_proving_platforms_test {

namespace {

// The placeholder colours of the moving platform (5301) and the player.
constexpr std::uint32_t PLATFORM = 0x62a8d9, PLAYER = 0x6291d9;

// The window's colour depth is 16 bits: a few steps per channel.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// Where a colour is on a picture, in game pixels (the screen is 320 wide).
struct Patch {
    int pixels = 0;
    double centreX = 0;
    double top = 1e9, bottom = -1;
};

Patch find(const fw::BitmapData& image, std::uint32_t colour) {
    Patch p;
    const double scale = image.get_width() / 320.0;
    double sumX = 0;
    for (int y = 0; y < image.get_height(); ++y) {
        for (int x = 0; x < image.get_width(); ++x) {
            if (!near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, colour)) continue;
            ++p.pixels;
            sumX += x;
            p.top = std::min(p.top, y / scale);
            p.bottom = std::max(p.bottom, (y + 1) / scale);
        }
    }
    if (p.pixels > 0) p.centreX = sumX / p.pixels / scale;
    return p;
}

TEST(ProgramProvingPlatforms, ThePlayerTravelsOnTheMovingPlatform) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program(testsupport::PackProgram::PROVING);

    Patch platform[2], player[2];
    // Both within its first 2 s leg, which a turn would otherwise mirror.
    const int steps[2] = {120, 180};
    for (int i = 0; i < 2; ++i) {
        const std::string shot = "frame-" + std::to_string(steps[i]) + ".png";
        auto r = program.run({"--config", "config/game-config-proving-platforms.json"}, steps[i], shot);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto image = program.picture(shot);
        ASSERT_TRUE(image);
        platform[i] = find(*image, PLATFORM);
        player[i] = find(*image, PLAYER);
        ASSERT_GT(platform[i].pixels, 50) << "step " << steps[i] << ": no platform";
        ASSERT_GT(player[i].pixels, 20) << "step " << steps[i] << ": no player";
        // Standing on it: over it, its body's colour a short way above the
        // platform's (the figure's feet are drawn darker).
        const double gap = platform[i].top - player[i].bottom;
        EXPECT_GE(gap, 0) << "step " << steps[i];
        EXPECT_LT(gap, 14) << "step " << steps[i];
        EXPECT_NEAR(player[i].centreX, platform[i].centreX, 24) << "step " << steps[i];
    }
    const double platformMoved = platform[1].centreX - platform[0].centreX;
    const double playerMoved = player[1].centreX - player[0].centreX;
    EXPECT_GT(std::abs(platformMoved), 2) << "the platform did not move";
    EXPECT_NEAR(playerMoved, platformMoved, 2);
    EXPECT_NEAR(platform[1].top - player[1].bottom, platform[0].top - player[0].bottom, 1) << "the player left the platform";
}

}  // namespace

}  // namespace program_proving_platforms_test
