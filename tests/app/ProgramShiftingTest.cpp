// The program on the first fire level (the game's pack started with its
// configuration): a second into the first shifting cycle the platforms
// show their burning colour, three seconds in their idle one.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace program_shifting_test {

namespace {

// The placeholder colours of the shifting platform 787: burning, idle.
constexpr std::uint32_t BURNING = 0xff5a1f, IDLE = 0xbab054;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

int pixelsOf(const fw::BitmapData& image, std::uint32_t colour) {
    int n = 0;
    for (int y = 0; y < image.get_height(); ++y)
        for (int x = 0; x < image.get_width(); ++x) n += near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, colour);
    return n;
}

TEST(ProgramShifting, TheFirstFireLevelsPlatformsBurnThenIdle) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    // The first cycle starts 1.7 s in: 1.1 s and 3.1 s into it.
    struct Shot {
        int steps;
        std::uint32_t shown, gone;
    };
    for (const Shot& s : {Shot{280, BURNING, IDLE}, Shot{480, IDLE, BURNING}}) {
        const std::string shot = "fire-" + std::to_string(s.steps) + ".png";
        auto r = program.run({"--config", "config/game-config-fire-1.json"}, s.steps, shot);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto image = program.picture(shot);
        ASSERT_TRUE(image);
        EXPECT_GT(pixelsOf(*image, s.shown), 100) << "step " << s.steps;
        EXPECT_LT(pixelsOf(*image, s.gone), 20) << "step " << s.steps;
    }
}

}  // namespace

}  // namespace program_shifting_test
