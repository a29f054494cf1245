// The program on the game's pack started at the challenge hub with an
// empty save folder, as a new player first sees it: the introduction's
// letterbox bars, the pose double beside the door and the first panel.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace program_hub_pack_test {

namespace {

using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist", "No actor type",
                              "No sound"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 320, y1 = 180;
};
// Pixels near `rgb` in a box of stage pixels (the stage is 320 x 180).
int count(const fw::BitmapData& image, std::uint32_t rgb, Box box = {}, int tolerance = 12) {
    const double sx = image.get_width() / 320.0, sy = image.get_height() / 180.0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (near(static_cast<std::uint32_t>(image.getPixel(static_cast<int>((x + 0.5) * sx), static_cast<int>((y + 0.5) * sy))) & 0xffffff,
                     rgb, tolerance))
                ++n;
    return n;
}

TEST(ProgramHubPack, ANewPlayerSeesTheIntroductionsBarsThePoseBesideTheDoorAndTheFirstPanel) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    constexpr std::uint32_t BAR = 0xcf62d9, PANEL = 0x7662d9, POSE = 0x6462d9, DOOR = 0xd9cd62;
    PackProgram program;
    // The panel comes at 4.78 s and fades in over 0.3 s.
    auto r = program.run({"--config", program.configStartingAt(73)}, 560, "hub.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    auto image = program.picture("hub.png");
    ASSERT_TRUE(image);
    EXPECT_GT(count(*image, BAR, {0, 0, 320, 4}), 500) << "the top bar";
    EXPECT_GT(count(*image, BAR, {0, 176, 320, 180}), 500) << "the bottom bar";
    EXPECT_GT(count(*image, PANEL), 1000) << "the first panel";
    // The view is on the door; the pose stands left of it on the floor.
    EXPECT_GT(count(*image, DOOR, {120, 60, 200, 160}), 200) << "the door";
    EXPECT_GT(count(*image, POSE, {100, 90, 160, 160}), 20) << "the pose double beside the door";
}

}  // namespace

}  // namespace program_hub_pack_test
