// The program run on the game's own pack, from the folder the build puts
// it in: it plays the start-up scenes into the title with no input, one
// step a frame, and the title's backdrop and its four entries are on the
// screen; started at the first level, the player stands on its floor. No
// scene on the way traces a content or script fault.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace program_game_pack_test {

namespace {

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

using testsupport::PackPicture;

TEST(ProgramGamePackTest, TheStartUpScenesLeadToTheTitleWithNoFaultOnTheWay) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    const std::string play = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/start-up-to-title.json";
    auto r = program.run({"--play", play, "--frames", "910", "--unthrottled"}, 0, "title.png");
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
    for (const char* fault : FAULTS)
        EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;

    auto image = program.picture("title.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(PackPicture::titleMisses(*image), "");
}

TEST(ProgramGamePackTest, TheFirstLevelStartsWithThePlayerOnItsFloor) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    auto r = program.run({"--config", "config/game-config-grass-1.json"}, 300, "level.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << "the player died or left\n" << r.out;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;

    auto image = program.picture("level.png");
    ASSERT_TRUE(image);
    constexpr std::uint32_t PLAYER = 0x6291d9, SKY = 0x9fd8ff;
    // The player's lowest row, in stage pixels, and what is under it.
    int lowest = -1, column = -1;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 160; ++x)
            if (PackPicture::near(PackPicture::pixel(*image, x + 0.5, y + 0.5), PLAYER, 16)) lowest = y, column = x;
    ASSERT_GE(lowest, 0) << "no player on the screen";
    EXPECT_GT(lowest, 90) << "the player is not down on the floor";
    ASSERT_LT(lowest + 2, 180);
    EXPECT_FALSE(PackPicture::near(PackPicture::pixel(*image, column + 0.5, lowest + 2.5), SKY, 8)) << "the player is in the air";
    EXPECT_TRUE(PackPicture::near(PackPicture::pixel(*image, 300, 10), SKY, 8));
}

// The first level's playthrough, played by the program as by the tests:
// the player walks to the door, the level is won and the second one loads.
TEST(ProgramGamePackTest, TheFirstLevelsPlaythroughWinsItAndTheSecondLevelLoads) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    const std::string play = std::string(BK_SOURCE_DIR) + "/content/game/playthroughs/levels/grass-level-01.json";
    auto r = program.run({"--config", "config/game-config-grass-1.json", "--play", play, "--frames", "1000", "--unthrottled"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Switching to scene 16"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Switching to scene 4"), std::string::npos) << "the level was started again\n" << r.out;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
}

}  // namespace

}  // namespace program_game_pack_test
