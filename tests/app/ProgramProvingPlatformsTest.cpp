// The program on the platforms' proving ground (the game's pack built into
// a game folder of its own, started with its proving configuration): the
// player stands on the horizontal moving platform and travels with it, so
// between two frames both have moved by the same distance and the player
// is still standing on it.
#include "framework/display/BitmapData.h"

#include "bkcontent/ContentTool.h"
#include "support/ChildProcess.h"
#include "support/GlTestWindow.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testsupport::ChildProcess;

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
    testsupport::ScratchFolder game("platforms");
    bkcontent::ContentTool::Options options;
    options.sounds = false;
    bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game/game.json", game.path(), options);
    std::error_code ec;
    std::filesystem::create_hard_link(BK_PROGRAM, game.file("bramblekeep"), ec);
    if (ec) std::filesystem::copy_file(BK_PROGRAM, game.file("bramblekeep"));
    std::vector<std::pair<std::string, std::string>> env = {
        {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", game.file("storage")}};
    if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);

    Patch platform[2], player[2];
    const int frames[2] = {150, 250};
    for (int i = 0; i < 2; ++i) {
        const std::string shot = game.file("frame-" + std::to_string(frames[i]) + ".png");
        auto r = ChildProcess::run(game.file("bramblekeep"),
                                   {"--config", "config/game-config-proving-platforms.json", "--frames", std::to_string(frames[i]),
                                    "--unthrottled", "--screenshot", shot},
                                   game.path(), env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto image = fw::BitmapData::fromFile(shot);
        ASSERT_TRUE(image);
        platform[i] = find(*image, PLATFORM);
        player[i] = find(*image, PLAYER);
        ASSERT_GT(platform[i].pixels, 50) << "frame " << frames[i] << ": no platform";
        ASSERT_GT(player[i].pixels, 20) << "frame " << frames[i] << ": no player";
        // Standing on it: over it, its body's colour a short way above the
        // platform's (the figure's feet are drawn darker).
        const double gap = platform[i].top - player[i].bottom;
        EXPECT_GE(gap, 0) << "frame " << frames[i];
        EXPECT_LT(gap, 14) << "frame " << frames[i];
        EXPECT_NEAR(player[i].centreX, platform[i].centreX, 24) << "frame " << frames[i];
    }
    const double platformMoved = platform[1].centreX - platform[0].centreX;
    const double playerMoved = player[1].centreX - player[0].centreX;
    EXPECT_GT(std::abs(platformMoved), 2) << "the platform did not move";
    EXPECT_NEAR(playerMoved, platformMoved, 2);
    EXPECT_NEAR(platform[1].top - player[1].bottom, platform[0].top - player[0].bottom, 1) << "the player left the platform";
}

}  // namespace
