// The program run on the game's own pack, from the folder the build puts
// it in: it plays the start-up scenes into the title with no input, one
// step a frame, and the title's backdrop and its four entries are on the
// screen. No scene on the way traces a content or script fault.
#include "framework/display/BitmapData.h"

#include "support/ChildProcess.h"
#include "support/GlTestWindow.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::ChildProcess;

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::uint32_t pixel(const fw::BitmapData& image, double stageX, double stageY) {
    // The stage is 320 x 180, scaled to the window.
    const int x = static_cast<int>(stageX / 320.0 * image.get_width());
    const int y = static_cast<int>(stageY / 180.0 * image.get_height());
    return static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff;
}

// The menu backdrop runs from 0x202840 at the top to 0x405070 at the bottom.
bool backdrop(std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return r >= 0x18 && r <= 0x48 && g >= 0x20 && g <= 0x58 && b >= 0x38 && b <= 0x78 && b > r;
}

TEST(ProgramGamePackTest, TheStartUpScenesLeadToTheTitleWithNoFaultOnTheWay) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::ScratchFolder out("pack-run");
    const std::string pack = BK_GAME_PACK_DIR;
    const std::string shot = out.file("title.png");
    std::vector<std::pair<std::string, std::string>> env = {
        {"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"}, {"BK_STORAGE_DIR", out.file("storage")}};
    if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
    const std::string play = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/start-up-to-title.json";
    auto r = ChildProcess::run(pack + "/bramblekeep", {"--play", play, "--frames", "910", "--unthrottled", "--screenshot", shot},
                               pack, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The chain in order, each scene once.
    std::size_t at = 0;
    for (int scene : {13, 14, 2}) {
        const std::string line = "Switching to scene " + std::to_string(scene) + "\n";
        const std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << r.out;
        EXPECT_EQ(r.out.find(line, found + 1), std::string::npos) << "twice: " << line;
        at = found;
    }
    for (const char* fault : {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"})
        EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;

    auto image = fw::BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_TRUE(backdrop(pixel(*image, 20, 20)));
    EXPECT_TRUE(backdrop(pixel(*image, 300, 160)));
    // The four entries stand one above the other in the middle.
    for (double y : {92, 112, 132, 152}) EXPECT_FALSE(backdrop(pixel(*image, 140, y))) << "entry at " << y;
}

}  // namespace
