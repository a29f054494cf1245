// The program on the game's pack from the closing scene of the ending, on
// the dummy back ends with an empty save folder, for two minutes of game
// time: it goes on to the finish, the pause and the title, and the save
// slot it leaves holds the mark that the ending was watched.
#include "support/app/PackProgram.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace program_ending_test {

namespace {

TEST(ProgramEnding, FromTheClosingSceneToTheTitleWithTheEndingMarkSaved) {
    testsupport::PackProgram program;
    auto r = program.run({"--config", "config/game-config-ending-closing.json", "--backend", "dummy"}, 12000);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::size_t at = 0;
    for (const char* line : {"Switching to scene 87", "Switching to scene 24", "Switching to scene 2\n"}) {
        const std::size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << r.out;
        at = found + 1;
    }
    std::string slots;
    for (const auto& entry : std::filesystem::directory_iterator(program.file("storage"))) {
        std::ifstream in(entry.path());
        std::ostringstream all;
        all << in.rdbuf();
        slots += all.str();
    }
    const std::size_t list = slots.find("Levels Completed List");
    ASSERT_NE(list, std::string::npos) << slots;
    EXPECT_NE(slots.find("1003", list), std::string::npos) << slots;
}

}  // namespace

}  // namespace program_ending_test
