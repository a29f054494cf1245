// The program on the game's pack, a few of its scenes played a given
// number of steps with no input and looked at: the movement ground (the
// player falls in, then stands), the spike drop (the knocked-out body,
// then the level again and again), the intro (its frame, the hero and the
// first panel with its prompt), the title and the selects with their
// cursors where they start. None of them traces a content or script fault.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace program_pack_scenes_test {

namespace {

using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// Pixels near `rgb` in a box of stage pixels (the stage is 320 x 180).
struct Box {
    int x0 = 0, y0 = 0, x1 = 320, y1 = 180;
};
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
// The lowest stage row holding that colour; -1 when none does.
int lowest(const fw::BitmapData& image, std::uint32_t rgb) {
    for (int y = 179; y >= 0; --y)
        if (count(image, rgb, {0, y, 320, y + 1}) > 0) return y;
    return -1;
}

void expectNoFault(const std::string& out) {
    for (const char* fault : FAULTS) EXPECT_EQ(out.find(fault), std::string::npos) << fault << "\n" << out;
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The player's colours: its body, and the accents of its poses.
constexpr std::uint32_t PLAYER = 0x6291d9, IDLE_ACCENT = 0xf4f4f4, FALL_ACCENT = 0xd42020;

TEST(ProgramPackScenes, OnTheMovementGroundThePlayerFallsInThenStandsOnTheFloor) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-movement.json"}, 30, "falling.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    auto falling = program.picture("falling.png");
    ASSERT_TRUE(falling);
    EXPECT_GT(count(*falling, FALL_ACCENT), 0) << "the fall's pose";
    EXPECT_EQ(count(*falling, IDLE_ACCENT), 0);
    const int inTheAir = lowest(*falling, PLAYER);
    ASSERT_GE(inTheAir, 0);
    EXPECT_LT(inTheAir, 120) << "above the floor";

    r = program.run({"--config", "config/game-config-proving-movement.json"}, 240, "standing.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto standing = program.picture("standing.png");
    ASSERT_TRUE(standing);
    EXPECT_GT(count(*standing, IDLE_ACCENT), 0) << "the idle pose";
    EXPECT_EQ(count(*standing, FALL_ACCENT), 0);
    EXPECT_GT(lowest(*standing, PLAYER), inTheAir + 20) << "down on the floor";
}

TEST(ProgramPackScenes, OnTheSpikesThePlayerIsKnockedOutAndTheLevelStartsAgain) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    constexpr std::uint32_t BODY = 0x9662d9;
    PackProgram program(PackProgram::PROVING);
    auto r = program.run({"--config", "config/game-config-proving-spikes.json"}, 80, "knocked-out.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    auto body = program.picture("knocked-out.png");
    ASSERT_TRUE(body);
    EXPECT_GT(count(*body, BODY), 20) << "the knocked-out body";
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << "too early for the reload";

    r = program.run({"--config", "config/game-config-proving-spikes.json"}, 400);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    EXPECT_GE(occurrences(r.out, "Switching to scene 903\n"), 1) << r.out;
    EXPECT_EQ(occurrences(r.out, "Switching to scene"), occurrences(r.out, "Switching to scene 903\n")) << "only reloads";
}

TEST(ProgramPackScenes, TheIntroShowsItsFrameTheHeroAndTheFirstPanelWithItsPrompt) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    constexpr std::uint32_t BAR = 0xcf62d9, PANEL = 0x62cad9, PROMPT = 0x9d62d9;
    PackProgram program;
    // The panel comes at 5.8 s, its prompt about 2 s later.
    auto r = program.run({"--config", "config/game-config-intro.json"}, 820, "intro.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectNoFault(r.out);
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << "the scene waits for a press";
    auto image = program.picture("intro.png");
    ASSERT_TRUE(image);
    EXPECT_GT(count(*image, BAR, {0, 0, 320, 4}), 500) << "the top bar";
    EXPECT_GT(count(*image, BAR, {0, 176, 320, 180}), 500) << "the bottom bar";
    EXPECT_GT(count(*image, PANEL), 1000) << "the first panel";
    EXPECT_GT(count(*image, PROMPT, {160, 120, 320, 180}), 100) << "the prompt in the bottom-right corner";
    constexpr std::uint32_t HERO = 0x6462d9;
    EXPECT_GT(count(*image, HERO, {0, 100, 320, 176}), 20) << "the hero, on the ground";
}

TEST(ProgramPackScenes, TheTitleAndTheSelectsStartWithTheCursorOnTheFirstEntry) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    struct Case {
        int scene;
        std::uint32_t cursor;
        Box onFirstEntry;
    };
    // The title's cursor stands just left of its first label (at 137, 119);
    // the level select's over its first entry (at 96, 80); the world
    // select's 32 right of and 64 below its first temple (at 53, 60).
    const Case cases[] = {
        {2, 0xd9a962, {112, 115, 137, 139}}, {23, 0xba6654, {96, 80, 160, 96}}, {20, 0xba6654, {85, 124, 149, 140}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        PackProgram program;
        auto r = program.run({"--config", program.configStartingAt(c.scene)}, 60, "menu.png");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        expectNoFault(r.out);
        auto image = program.picture("menu.png");
        ASSERT_TRUE(image);
        // A 16 px cursor, or most of the select's 64 x 16 one.
        EXPECT_GT(count(*image, c.cursor, c.onFirstEntry), 100) << "the cursor on the first entry";
    }
}

}  // namespace

}  // namespace program_pack_scenes_test
