// The program on the game's pack, started on the first level's set-up with
// the player dropped onto the exit door (config/game-config-level-win.json):
// with no input the level is won at once, the save slot in the storage
// folder holds the level in "Levels Completed List", the second level is
// switched to once, 1.6 s after the win, and its start is on the screen.

#include "framework/display/BitmapData.h"
#include "framework/storage/SharedObjectCodec.h"
#include "framework/system/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "runtime/ValueRelease.h"

#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::PackPicture;
using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"};
constexpr const char* VARIANT = "config/game-config-level-win.json";

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// "Levels Completed List" of the slot "mySave" the run left in the storage
// folder, as numbers; nothing when there is no slot or no list.
std::vector<double> levelsCompleted(const PackProgram& program) {
    const std::string path = program.file("storage") + "/mySave.sol";
    if (!std::filesystem::exists(path)) return {};
    rt::RecordPtr slot = fw::SharedObjectCodec::decode(fw::FileSystem::readText(path));
    std::vector<double> out;
    if (rt::ArrayPtr list = slot->field("Levels Completed List").asArray())
        for (const rt::Dynamic& v : list->items()) out.push_back(v.toFloat());
    rt::Dynamic root(std::move(slot));
    rt::ValueRelease::freeGraph(root);
    return out;
}

// Each run starts afresh: a new scratch folder, so no slot from before.
TEST(ProgramLevelWin, WonWithNoInputTheSlotHoldsTheLevelAndTheSecondLevelFollows16SecondsLater) {
    // By 5 steps the player has met the door: the win has saved the slot.
    {
        PackProgram program;
        auto r = program.run({"--config", VARIANT, "--backend", "dummy"}, 5);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(levelsCompleted(program), std::vector<double>{1}) << r.out;
        EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << r.out;
    }
    // The switch comes 1.6 s after the win: not by 155 steps, by 170.
    for (const auto& [steps, switches] : std::vector<std::pair<int, int>>{{155, 0}, {170, 1}}) {
        SCOPED_TRACE(steps);
        PackProgram program;
        auto r = program.run({"--config", VARIANT, "--backend", "dummy"}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(occurrences(r.out, "Switching to scene"), switches) << r.out;
        EXPECT_EQ(occurrences(r.out, "Switching to scene 16\n"), switches) << r.out;
    }
}

TEST(ProgramLevelWin, After300StepsTheSecondLevelsStartIsOnTheScreen) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program;
    auto r = program.run({"--config", VARIANT}, 300, "won.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene"), 1) << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene 16\n"), 1) << r.out;
    EXPECT_EQ(levelsCompleted(program), std::vector<double>{1});

    auto image = program.picture("won.png");
    ASSERT_TRUE(image);
    constexpr std::uint32_t PLAYER = 0x6291d9, SKY = 0x9fd8ff, DOOR = 0x7a4a22;
    // The second level's start: the player on the left, the gap in its
    // floor two tiles wide at x 128 (the first level's floor and the door
    // scene's are whole), and no door in sight (the door scene has one in
    // the middle), all seen with the fade-in over.
    EXPECT_GT(PackPicture::count(*image, PLAYER, {0, 0, 80, 180}, 8), 50) << "the player at the start";
    EXPECT_EQ(PackPicture::count(*image, PLAYER, {80, 0, 320, 180}, 8), 0);
    EXPECT_EQ(PackPicture::count(*image, DOOR, {0, 0, 320, 180}, 8), 0) << "a door";
    EXPECT_GT(PackPicture::count(*image, SKY, {130, 170, 158, 180}, 8), 200) << "no gap in the floor";
    EXPECT_EQ(PackPicture::count(*image, SKY, {16, 170, 112, 180}, 8), 0) << "no floor left of the gap";
}

}  // namespace
