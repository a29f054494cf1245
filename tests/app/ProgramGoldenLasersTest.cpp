// The program on the Golden level of lasers (the game's pack started with
// its configuration for scene 70): after 600 frames a shot is on its way
// from the cannon to the first reflector or has been turned by it, and
// sparkles show inside the view's top-left square.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace program_golden_lasers_test {

namespace {

// The placeholder pictures are shaded: the shot (977) is the only strong
// red; a sparkle (497) is a dark orange no other picture of the level has.
bool shotColour(std::uint32_t c) { return ((c >> 16) & 0xff) > 0x98 && ((c >> 8) & 0xff) < 0x60 && (c & 0xff) < 0x60; }
bool sparkleColour(std::uint32_t c) {
    const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return r - g > 0x20 && g - b > 0x10 && b < 0x60 && r < 0xc0 && g < 0x80;
}

// The cannon's row runs from its muzzle (x 64) to the reflector 972 at
// (160, 58); the reflector turns shots up its column to 968 at (160, 8),
// which sends them right along the top. In game pixels.
bool onTheLasersPath(double x, double y) {
    const bool row = x >= 64 && x < 160 && y >= 58 && y < 74;
    const bool column = x >= 160 && x < 176 && y >= 8 && y < 58;
    const bool top = x >= 160 && y >= 0 && y < 24;
    return row || column || top;
}

struct Seen {
    int shotOnPath = 0;
    int shotElsewhere = 0;
    int sparkles = 0;
};

Seen look(const fw::BitmapData& image) {
    Seen s;
    const double scale = image.get_width() / 320.0;
    for (int y = 0; y < image.get_height(); ++y) {
        for (int x = 0; x < image.get_width(); ++x) {
            const auto c = static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff;
            const double gx = x / scale, gy = y / scale;
            if (shotColour(c)) ++(onTheLasersPath(gx, gy) ? s.shotOnPath : s.shotElsewhere);
            if (sparkleColour(c) && gx <= 288 + 4) ++s.sparkles;
        }
    }
    return s;
}

TEST(ProgramGoldenLasers, AShotFollowsTheReflectorsAndSparklesShow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    // Sparkles fall anywhere in a 288-pixel square of which the 180-pixel
    // screen shows part, from an unseeded source: a run that shows none is
    // tried once more before it counts.
    Seen seen;
    for (int attempt = 0; attempt < 2 && seen.sparkles == 0; ++attempt) {
        const std::string shot = "golden-" + std::to_string(attempt) + ".png";
        auto r = program.run({"--config", "config/game-config-golden-8.json"}, 600, shot);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("Could not init Behavior"), std::string::npos) << r.err;
        auto image = program.picture(shot);
        ASSERT_TRUE(image);
        seen = look(*image);
        EXPECT_GT(seen.shotOnPath, 0) << "no shot between the cannon and the reflectors";
        EXPECT_EQ(seen.shotElsewhere, 0) << "a shot left the reflectors' path";
    }
    EXPECT_GT(seen.sparkles, 0) << "no sparkle in the view's square";
}

}  // namespace

}  // namespace program_golden_lasers_test
