// The program on the game pack's proving ground "Paths" (905): a path
// follower, an orbiter round its origin and an actor that wraps around the
// scene's edges, each found on the screenshot by its colour.
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/GlTestWindow.h"
#include "support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::ChildProcess;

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

class PackProgram {
public:
    PackProgram() {
        std::filesystem::copy(BK_GAME_PACK_DIR, folder.path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::error_code ec;
        std::filesystem::create_hard_link(BK_PROGRAM, folder.file("bramblekeep"), ec);
        if (ec) std::filesystem::copy_file(BK_PROGRAM, folder.file("bramblekeep"));
    }
    // Paced at the frame rate, as the game runs.
    std::shared_ptr<fw::BitmapData> frame(int frames) {
        const std::string shot = folder.file("shot-" + std::to_string(frames) + ".png");
        std::vector<std::pair<std::string, std::string>> env = {
            {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", folder.file("storage")}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        auto r = ChildProcess::run(folder.file("bramblekeep"),
                                   {"--frames", std::to_string(frames), "--screenshot", shot, "--config", "config/game-config-proving-paths.json"},
                                   folder.path(), env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.find("Could not"), std::string::npos) << r.out;
        return fw::BitmapData::fromFile(shot);
    }
    testsupport::ScratchFolder folder{"proving-paths"};
};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TEST(ProvingPaths, TheFollowerMovesOnTheOrbiterKeepsItsDistanceAndTheWrapperComesBack) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program;
    auto early = program.frame(100);
    auto late = program.frame(300);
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
