// The program on the game's pack, two screens looked at after an exact
// number of steps: the buttons' ground with nothing completed (the stage
// and temple buttons in their locked look), and the Water story while the
// hero talks (the block turned left, the first panel in place).

#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace program_pack_screens_test {

namespace {

using testsupport::PackPicture;
using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist", "Error"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void expectNoFault(const std::string& out) {
    for (const char* fault : FAULTS) EXPECT_EQ(out.find(fault), std::string::npos) << fault << "\n" << out;
}

TEST(ProgramPackScreens, TheButtonsGroundShowsItsLockedButtons) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    constexpr std::uint32_t LOCKED = 0x5a5a5a, OPEN = 0x3a7bd5;
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-buttons.json"}, 60, "buttons.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    auto image = program.picture("buttons.png");
    ASSERT_TRUE(image);
    // Two stage buttons and a temple button, 32 x 16 each, along the top.
    for (int x : {16, 56, 96}) {
        SCOPED_TRACE(x);
        const PackPicture::Box button{x, 16, x + 32, 32};
        EXPECT_GT(PackPicture::count(*image, LOCKED, button, 4), 250) << "the locked look";
        EXPECT_EQ(PackPicture::count(*image, OPEN, button, 4), 0);
    }
}

TEST(ProgramPackScreens, TheWaterStoryShowsTheTurnedBlockAndThePanelWhileTheHeroTalks) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    // The hero talks from 3.6 s; the panel comes at 3.9 s and has faded in
    // 0.3 s later.
    constexpr std::uint32_t TURNED_BLOCK = 0xd9623a, PANEL = 0xd9c462, HERO = 0x6462d9, TALKING = 0xe86ad0;
    PackProgram program;
    auto r = program.run({"--config", "config/game-config-water-story.json"}, 440, "story.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << "the story waits for a press";
    auto image = program.picture("story.png");
    ASSERT_TRUE(image);
    EXPECT_GT(PackPicture::count(*image, TURNED_BLOCK, {238, 12, 270, 44}), 500) << "actor 9 in its left look";
    EXPECT_GT(PackPicture::count(*image, PANEL, {80, 40, 240, 88}), 4000) << "panel 757 at (80, 40)";
    EXPECT_EQ(PackPicture::count(*image, PANEL, {0, 0, 80, 180}), 0);
    EXPECT_GT(PackPicture::count(*image, HERO, {0, 100, 320, 144}), 20) << "the hero on the ground";
    EXPECT_GT(PackPicture::count(*image, TALKING, {0, 100, 320, 144}), 4) << "talking";
}

}  // namespace

}  // namespace program_pack_screens_test
