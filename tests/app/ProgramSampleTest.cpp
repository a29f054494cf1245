// The program run on the sample game, as the README's run command starts
// it: it enters the first scene, whose colour background and tiles are on
// the screen, and its level plays with no input: the player lands on the
// floor while the moving platform and the animated tile go on changing.
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace program_sample_test {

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

// The sample game's folder with the program in it.
class SampleProgram {
public:
    SampleProgram() : game(testsupport::ContentFolder::sampleGame()) {
        std::error_code ec;
        std::filesystem::create_hard_link(BK_PROGRAM, game->file("bramblekeep"), ec);
        if (ec) std::filesystem::copy_file(BK_PROGRAM, game->file("bramblekeep"));
    }
    // Runs `frames` frames and gives the last one's picture; paced at the
    // frame rate, as the game runs, unless `unthrottled`.
    std::shared_ptr<fw::BitmapData> lastFrame(int frames, bool unthrottled = true) {
        const std::string shot = game->file("shot-" + std::to_string(frames) + ".png");
        std::vector<std::pair<std::string, std::string>> env = {
            {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", game->file("storage")}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        std::vector<std::string> args = {"--frames", std::to_string(frames), "--screenshot", shot};
        if (unthrottled) args.push_back("--unthrottled");
        auto r = ChildProcess::run(game->file("bramblekeep"), args, game->path(), env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.find("Could not load scene"), std::string::npos) << r.out;
        return fw::BitmapData::fromFile(shot);
    }
    std::unique_ptr<testsupport::ContentFolder> game;
};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

TEST(ProgramSampleTest, TheFirstSceneIsOnTheScreenAfterSixtyFrames) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    SampleProgram program;
    auto image = program.lastFrame(60);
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

// The player's shirt colour, and where the level's moving parts are on the
// first screen: the platform's span of travel and the animated tile.
constexpr std::uint32_t PLAYER = 0x2f6fd0;
struct Box {
    int x0, y0, x1, y1;
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
constexpr Box PLAYER_ON_FLOOR{52, 400, 100, 448};
constexpr Box PLATFORM_TRAVEL{260, 440, 560, 472};
constexpr Box ANIMATED_TILE{1084, 380, 1124, 420};

TEST(ProgramSampleTest, WithNoInputThePlayerStandsOnTheFloorAndOnlyThePlatformAndTheTileChange) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    SampleProgram program;
    // Paced, so that 120 frames are nearly two seconds of game time. The
    // game runs on the real clock, so a later picture may catch the tile in
    // the frame it had: four later pictures, 30 to 120 frames on.
    auto first = program.lastFrame(240, false);
    ASSERT_TRUE(first);
    int player = 0;
    for (int y = PLAYER_ON_FLOOR.y0; y < PLAYER_ON_FLOOR.y1; ++y)
        for (int x = PLAYER_ON_FLOOR.x0; x < PLAYER_ON_FLOOR.x1; ++x)
            if (near(static_cast<std::uint32_t>(first->getPixel(x, y)) & 0xffffff, PLAYER, 16)) ++player;
    EXPECT_GT(player, 20) << "the player on the floor at its start";

    int platform = 0, tile = 0;
    for (int later : {270, 300, 330, 360}) {
        auto image = program.lastFrame(later, false);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->get_width(), first->get_width());
        int elsewhere = 0;
        for (int y = 0; y < first->get_height(); ++y) {
            for (int x = 0; x < first->get_width(); ++x) {
                if (near(static_cast<std::uint32_t>(first->getPixel(x, y)), static_cast<std::uint32_t>(image->getPixel(x, y)), 2)) continue;
                if (PLATFORM_TRAVEL.holds(x, y))
                    ++platform;
                else if (ANIMATED_TILE.holds(x, y))
                    ++tile;
                else if (!PLAYER_ON_FLOOR.holds(x, y) && ++elsewhere < 5)  // its standing animation has two frames
                    ADD_FAILURE() << "frame " << later << " differs at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(platform, 0) << "the platform moved";
    EXPECT_GT(tile, 0) << "the tile's frame changed";
}

}  // namespace

}  // namespace program_sample_test
