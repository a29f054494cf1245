// The program on the Grass treasure scene of the game's pack, as a new
// player would meet it: the scene traces its death counter first, and its
// hazards run to the right, about 42 px in a second.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace program_treasure_test {

namespace {

using testsupport::PackProgram;

// The placeholder colour of the hazard 626.
constexpr std::uint32_t HAZARD = 0x88d962;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 10) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// The rightmost stage column showing the hazards' colour in the band the
// hazards run along (stage rows 112 to 143); -1 when none does.
int rightmostHazard(const fw::BitmapData& image) {
    const double sx = image.get_width() / 320.0, sy = image.get_height() / 180.0;
    for (int x = 319; x >= 0; --x)
        for (int y = 112; y < 144; ++y)
            if (near(static_cast<std::uint32_t>(image.getPixel(static_cast<int>((x + 0.5) * sx), static_cast<int>((y + 0.5) * sy))) & 0xffffff,
                     HAZARD))
                return x;
    return -1;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ProgramTreasure, TheGrassTreasureSceneTracesItsCounterFirst) {
    PackProgram program;
    auto r = program.run({"--backend", "dummy", "--config", program.configStartingAt(26)}, 20);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("WorldTreasure") == std::string::npos) ++at;
    ASSERT_LT(at + 1, lines.size()) << r.out;
    EXPECT_NE(lines[at].find("death counter"), std::string::npos) << r.out;
    const std::string value = lines[at + 1].substr(lines[at + 1].rfind(' ') + 1);
    EXPECT_EQ(value, "0") << r.out;
}

TEST(ProgramTreasure, TheGrassTreasureScenesHazardsRunRight) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program;
    const std::string config = program.configStartingAt(26);
    auto early = program.run({"--config", config}, 20, "early.png");
    ASSERT_EQ(early.exitCode, 0) << early.err;
    auto late = program.run({"--config", config}, 120, "late.png");
    ASSERT_EQ(late.exitCode, 0) << late.err;
    auto a = program.picture("early.png");
    auto b = program.picture("late.png");
    ASSERT_TRUE(a && b);
    const int before = rightmostHazard(*a), after = rightmostHazard(*b);
    ASSERT_GE(before, 0);
    EXPECT_NEAR(after - before, 42, 4);
}

}  // namespace

}  // namespace program_treasure_test
