// The program plays the sample level's playthrough headless with --play:
// its trace shows the switch to the second scene and its last picture is
// that scene (its dark gradient, none of the first scene's sky).
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace program_playthrough_test {

namespace {

using testsupport::ChildProcess;

constexpr std::uint32_t MEADOW_SKY = 0x9fd8ff;

// Gives the largest difference in any one of the three colour bytes, not their sum, and ignores
// bits above the 24th. Against 0x9fd8ff, 0x97d8ff gives 8 and still counts as sky below, while
// 0x96d8ff gives 9 and does not.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return worst;
}

TEST(ProgramPlaythroughTest, ThePlaythroughEndsInTheSecondScene) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    auto game = testsupport::ContentFolder::sampleGame();
    std::error_code ec;
    // A hard link spares copying the program but cannot cross file systems. With `ec` passed, that
    // failure is reported rather than thrown, and the copy takes over; if the copy fails too, it
    // throws and the test fails.
    std::filesystem::create_hard_link(BK_PROGRAM, game->file("bramblekeep"), ec);
    if (ec) std::filesystem::copy_file(BK_PROGRAM, game->file("bramblekeep"));
    const std::string shot = game->file("played.png");
    std::vector<std::pair<std::string, std::string>> env = {
        {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", game->file("storage")}};
    // A caller's own LSAN_OPTIONS is left alone, so these suppressions apply only when none are
    // set.
    if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
    const std::string play = std::string(BK_SOURCE_DIR) + "/content/playthroughs/walk-to-the-exit.json";
    auto r = ChildProcess::run(game->file("bramblekeep"),
                               {"--play", play, "--frames", "1200", "--unthrottled", "--screenshot", shot}, game->path(), env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Switching to scene 1"), std::string::npos) << r.out;
    // A trace of scene 0 would mean a return to the start, which the check for scene 1 alone would
    // let through.
    EXPECT_EQ(r.out.find("Switching to scene 0"), std::string::npos) << "the player fell or came back";

    auto image = fw::BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    // One pixel in every 16 each way is enough for a share of the picture: 320 x 180 would give 20
    // x 12 = 240 samples, so more than 80 must be dark.
    int sky = 0, dark = 0, samples = 0;
    for (int y = 0; y < image->get_height(); y += 16) {
        for (int x = 0; x < image->get_width(); x += 16) {
            const auto rgb = static_cast<std::uint32_t>(image->getPixel(x, y)) & 0xffffff;
            ++samples;
            // No sample counts twice: a sky match has red of at least 0x97, above the gradient's
            // limit of 0x58.
            if (channelDistance(rgb, MEADOW_SKY) <= 8) ++sky;
            // The second scene's gradient runs from 0x203050 to 0x506080.
            if (((rgb >> 16) & 0xff) <= 0x58 && (rgb & 0xff) >= 0x48 && (rgb & 0xff) <= 0x88) ++dark;
        }
    }
    EXPECT_EQ(sky, 0) << "the first scene's sky";
    // The strict comparison also fails a picture without pixels, where both sides are 0.
    EXPECT_GT(dark, samples / 3) << "the second scene's gradient";
}

// Runs on the dummy back end, so unlike the test above it is not skipped without a display.
TEST(ProgramPlaythroughTest, AMissingPlaythroughFileIsNamedAndEndsTheRun) {
    auto game = testsupport::ContentFolder::sampleGame();
    std::error_code ec;
    std::filesystem::create_hard_link(BK_PROGRAM, game->file("bramblekeep"), ec);
    if (ec) std::filesystem::copy_file(BK_PROGRAM, game->file("bramblekeep"));
    std::vector<std::pair<std::string, std::string>> env = {
        {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", game->file("storage")}};
    if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
    auto r = ChildProcess::run(game->file("bramblekeep"), {"--play", "nowhere.json", "--frames", "30", "--backend", "dummy"}, game->path(),
                               env);
    EXPECT_NE(r.exitCode, 0);
    // Both streams are searched, so the message may come on either.
    EXPECT_NE((r.out + r.err).find("Playthrough nowhere.json: no such file"), std::string::npos) << r.out << r.err;
}

}  // namespace

}  // namespace program_playthrough_test
