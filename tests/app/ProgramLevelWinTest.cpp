// The program on the proving grounds over the game's pack, started on the first level's set-up with
// the player dropped onto the exit door (config/game-config-level-win.json):
// with no input the level is won as the player lands, the save slot in the
// storage folder holds the level in "Levels Completed List", the second
// level is switched to once, 1.6 s after the win, and its start is on the
// screen.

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

namespace program_level_win_test {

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

// Each run starts afresh, in a scratch folder of its own with no slot. The
// player meets the door in the 11th step (it drops 4 px); the steps are
// the program's, one a frame, so the counts hold on any machine.
TEST(ProgramLevelWin, WonWithNoInputTheSlotHoldsTheLevelAndTheSwitchComes160StepsLater) {
    struct Row {
        int steps;
        std::vector<double> completed;
        int switches;
    };
    const Row rows[] = {
        {10, {}, 0},    // still falling: no win, no slot
        {11, {1}, 0},   // the win saved "mySave" at once
        {170, {1}, 0},  // 159 steps after the win
        {171, {1}, 1},  // 160 steps, 1.6 s: the switch to the second level
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        PackProgram program(PackProgram::PROVING);
        auto r = program.run({"--config", VARIANT, "--backend", "dummy"}, row.steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(levelsCompleted(program), row.completed) << r.out;
        EXPECT_EQ(occurrences(r.out, "Switching to scene"), row.switches) << r.out;
        EXPECT_EQ(occurrences(r.out, "Switching to scene 16\n"), row.switches) << r.out;
    }
}

TEST(ProgramLevelWin, After300StepsTheSecondLevelsStartIsOnTheScreen) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", VARIANT}, 300, "won.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene"), 1) << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene 16\n"), 1) << r.out;
    EXPECT_EQ(levelsCompleted(program), std::vector<double>{1});

    auto image = program.picture("won.png");
    ASSERT_TRUE(image);
    constexpr std::uint32_t PLAYER = 0x6291d9, GROUND = 0x6a4a2a;
    // The second level's start, the fade-in over: the player on the left
    // and the gap two tiles wide at x 128 in its floor, through which the
    // backdrop shows. The first level's floor is whole, and so is the door
    // scene's, whose player stands on the door in the middle.
    EXPECT_GT(PackPicture::count(*image, PLAYER, {0, 0, 80, 180}, 8), 50) << "the player at the start";
    EXPECT_EQ(PackPicture::count(*image, PLAYER, {80, 0, 320, 180}, 8), 0);
    EXPECT_EQ(PackPicture::count(*image, GROUND, {130, 150, 158, 180}, 8), 0) << "no gap in the floor";
    EXPECT_GT(PackPicture::count(*image, GROUND, {16, 150, 112, 180}, 8), 96 * 30 / 2) << "the floor left of the gap";
}

}  // namespace

}  // namespace program_level_win_test
