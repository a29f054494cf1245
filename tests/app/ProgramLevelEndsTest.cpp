// The program on the game's pack, where a level is lost or held: the pit
// ground reloads after every fall, on the hazard row the lava's body takes
// the player's place, the Golden level's sparkles come inside the view's
// top-left square, and the Sand intro level keeps its view on its middle
// with no scene switch.

#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace program_level_ends_test {

namespace {

using testsupport::PackPicture;
using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void expectNoFault(const std::string& out) {
    for (const char* fault : FAULTS) EXPECT_EQ(out.find(fault), std::string::npos) << fault << "\n" << out;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr std::uint32_t PLAYER = 0x6291d9;

TEST(ProgramLevelEnds, OnThePitGroundThePlayerFallsAgainAfterEveryReload) {
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-pit.json", "--backend", "dummy"}, 600);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    EXPECT_GE(occurrences(r.out, "Switching to scene 901\n"), 2) << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene"), occurrences(r.out, "Switching to scene 901\n")) << "only reloads";
}

TEST(ProgramLevelEnds, OnTheHazardRowTheLavaBodyTakesThePlayersPlace) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    constexpr std::uint32_t LAVA_BODY = 0xd97062;
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-hazards.json"}, 120, "hazards.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    auto image = program.picture("hazards.png");
    ASSERT_TRUE(image);
    EXPECT_GT(PackPicture::count(*image, LAVA_BODY, {0, 90, 100, 150}), 20) << "the lava's body over the lava";
    // The water surface further right is nearly the player's colour.
    EXPECT_EQ(PackPicture::count(*image, PLAYER, {0, 0, 100, 180}, 4), 0) << "no player";
}

TEST(ProgramLevelEnds, TheGoldenLevelsSparklesComeInsideTheViewsTopLeftSquare) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    // A sparkle is a 4 px ball drawn in its shade; those made below the
    // view go at once, the others stay. 600 steps make a dozen.
    constexpr std::uint32_t SPARKLE = 0x82543b;
    PackProgram program;
    auto r = program.run({"--config", program.configStartingAt(67)}, 600, "golden.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    auto image = program.picture("golden.png");
    ASSERT_TRUE(image);
    EXPECT_GE(PackPicture::count(*image, SPARKLE, {0, 0, 292, 180}, 6), 12) << "sparkles in the square";
    EXPECT_EQ(PackPicture::count(*image, SPARKLE, {292, 0, 320, 180}, 6), 0) << "none right of it";
}

TEST(ProgramLevelEnds, TheSandIntroLevelKeepsItsViewOnItsMiddle) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program;
    auto r = program.run({"--config", program.configStartingAt(74)}, 300, "sand.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << r.out;
    auto image = program.picture("sand.png");
    ASSERT_TRUE(image);
    // The level is one screen wide and the view held on its middle shows
    // it whole: the player, starting at x 32, stands in the picture's left
    // quarter, and nowhere else.
    EXPECT_GT(PackPicture::count(*image, PLAYER, {0, 0, 80, 180}), 0);
    EXPECT_EQ(PackPicture::count(*image, PLAYER, {80, 0, 320, 180}), 0);
    const auto ground = static_cast<std::uint32_t>(image->getPixel(image->get_width() / 2, image->get_height() - 4)) & 0xffffff;
    EXPECT_GT(PackPicture::count(*image, ground, {0, 150, 320, 180}, 4), 1000) << "the ground along the bottom";
}

}  // namespace

}  // namespace program_level_ends_test
