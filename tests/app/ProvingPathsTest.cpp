// The program on the proving ground "Paths" (905) over the game's pack: a path
// follower, an orbiter round its origin and an actor that wraps around the
// scene's edges, each found on the screenshot by its colour.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace proving_paths_test {

namespace {

// The proving ground's actors, as the pack draws them.
constexpr std::uint32_t FOLLOWER = 0xd96262, ORIGIN = 0x6262d9, ORBITER = 0x62d962, WRAPPER = 0xd9d962;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 10) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

struct Point {
    double x, y;
};

// The middle of the pixels of that colour; none when there are too few.
std::optional<Point> centreOf(const fw::BitmapData& image, std::uint32_t rgb) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.get_height(); ++y)
        for (int x = 0; x < image.get_width(); ++x)
            if (near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, rgb)) sx += x, sy += y, ++n;
    if (n < 20) return std::nullopt;
    return Point{sx / n, sy / n};
}

// The proving ground after that many steps.
std::shared_ptr<fw::BitmapData> frame(const testsupport::PackProgram& program, int steps) {
    const std::string shot = "shot-" + std::to_string(steps) + ".png";
    auto r = program.run({"--config", "config/game-config-proving-paths.json"}, steps, shot);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("Could not"), std::string::npos) << r.out;
    return program.picture(shot);
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TEST(ProvingPaths, TheFollowerMovesOnTheOrbiterKeepsItsDistanceAndTheWrapperComesBack) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program(testsupport::PackProgram::PROVING);
    auto early = frame(program, 100);
    auto late = frame(program, 300);
    ASSERT_TRUE(early && late);
    ASSERT_EQ(early->get_width(), 640);
    ASSERT_EQ(early->get_height(), 360);
    const auto f1 = centreOf(*early, FOLLOWER), f2 = centreOf(*late, FOLLOWER);
    const auto o1 = centreOf(*early, ORIGIN), o2 = centreOf(*late, ORIGIN);
    const auto r1 = centreOf(*early, ORBITER), r2 = centreOf(*late, ORBITER);
    const auto w1 = centreOf(*early, WRAPPER), w2 = centreOf(*late, WRAPPER);
    ASSERT_TRUE(f1 && f2 && o1 && o2 && r1 && r2 && w1 && w2);
    EXPECT_GT(std::hypot(f1->x - f2->x, f1->y - f2->y), 20) << "the follower stood still";
    const double d1 = std::hypot(r1->x - o1->x, r1->y - o1->y), d2 = std::hypot(r2->x - o2->x, r2->y - o2->y);
    EXPECT_NEAR(d1, 50, 3);
    EXPECT_NEAR(d2, d1, 2);
    const double turned = std::abs(std::remainder(std::atan2(r1->y - o1->y, r1->x - o1->x) - std::atan2(r2->y - o2->y, r2->x - o2->x), 2 * M_PI));
    EXPECT_GT(turned, 0.1) << "the orbiter did not turn";
    // It moves left only, from a centre at x 76: right of that it came back
    // in on the right.
    for (const auto& w : {w1, w2}) {
        EXPECT_GT(w->x, 100);
        EXPECT_LT(w->x, 640);
    }
}

}  // namespace

}  // namespace proving_paths_test
