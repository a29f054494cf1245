// The program run on the sample game, as the README's run command starts
// it: it enters the first scene, whose colour background and tiles are on
// the screen.
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testsupport::ChildProcess;

// The sample's first scene, "Meadow": sky colour and its grass and earth tiles.
constexpr std::uint32_t SKY = 0x9fd8ff;

// Within a few steps per channel: the window's colour depth is 16 bits.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

TEST(ProgramSampleTest, TheFirstSceneIsOnTheScreenAfterSixtyFrames) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    auto game = testsupport::ContentFolder::sampleGame();
    const std::string program = game->file("bramblekeep");
    std::error_code ec;
    std::filesystem::create_hard_link(BK_PROGRAM, program, ec);
    if (ec) std::filesystem::copy_file(BK_PROGRAM, program);
    const std::string shot = game->file("shot.png");
    std::vector<std::pair<std::string, std::string>> env = {
        {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", game->file("storage")}};
    if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
    auto r = ChildProcess::run(program, {"--frames", "60", "--unthrottled", "--screenshot", shot}, game->path(), env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("Could not load scene"), std::string::npos) << r.out;

    auto image = fw::BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_width(), 1136);
    ASSERT_EQ(image->get_height(), 640);
    // The top rows are sky; the bottom rows hold the front layer's ground.
    int sky = 0, black = 0, ground = 0;
    for (int y = 0; y < 640; y += 8) {
        for (int x = 0; x < 1136; x += 8) {
            const std::uint32_t rgb = static_cast<std::uint32_t>(image->getPixel(x, y)) & 0xffffff;
            if (near(rgb, SKY)) ++sky;
            if (near(rgb, 0)) ++black;
            if (y >= 480 && !near(rgb, SKY) && !near(rgb, 0)) ++ground;
        }
    }
    const int samples = (640 / 8) * (1136 / 8);
    EXPECT_GT(sky, samples / 10) << "sky samples";
    EXPECT_LT(black, samples / 10) << "black samples";
    EXPECT_GT(ground, 100) << "ground samples";
    EXPECT_TRUE(near(static_cast<std::uint32_t>(image->getPixel(4, 4)) & 0xffffff, SKY));
}

}  // namespace
