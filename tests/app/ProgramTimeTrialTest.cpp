// The program on the game's pack, started on the first Grass level inside
// a Grass time trial (config/game-config-grass-1-time-trial.json, "Time
// Trial Mode" 1): with no input the level timer draws the run's time and
// the death count "0" in the HUD's top-left corner, in the timer font,
// the time changing as the run goes on; outside a time trial the corner
// holds neither. No script traces a fault or a warning.

#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackPicture.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace program_time_trial_test {

namespace {

using testsupport::PackPicture;
using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning", "rror"};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The timer font's colour. The time is drawn at (14, 4), over the level
// badge (8 to 32, nearly the font's colour) and on to the right of it, the
// deaths at (14, 16), over the panel behind them.
constexpr std::uint32_t TIMER_TEXT = 0xffe080;
constexpr PackPicture::Box TIME_BOX{33, 4, 70, 12}, DEATHS_BOX{14, 16, 22, 25};

// The boxes' pixels as they are, to tell two pictures apart.
std::vector<int> pixelsIn(const fw::BitmapData& image, PackPicture::Box box) {
    std::vector<int> out;
    const double sx = image.get_width() / 320.0, sy = image.get_height() / 180.0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            out.push_back(image.getPixel(static_cast<int>((x + 0.5) * sx), static_cast<int>((y + 0.5) * sy)) & 0xffffff);
    return out;
}

TEST(ProgramTimeTrial, TheFirstGrassLevelInATimeTrialDrawsTheTimeAndTheDeaths) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program;
    auto early = program.run({"--config", "config/game-config-grass-1-time-trial.json"}, 100, "early.png");
    ASSERT_EQ(early.exitCode, 0) << early.err;
    auto r = program.run({"--config", "config/game-config-grass-1-time-trial.json"}, 200, "trial.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
    EXPECT_EQ(r.out.find("Switching to scene"), std::string::npos) << r.out;

    auto a = program.picture("early.png");
    auto b = program.picture("trial.png");
    ASSERT_TRUE(a && b);
    EXPECT_GT(PackPicture::count(*b, TIMER_TEXT, TIME_BOX, 8), 20) << "the time";
    EXPECT_GT(PackPicture::count(*b, TIMER_TEXT, DEATHS_BOX, 8), 8) << "the deaths";
    EXPECT_NE(pixelsIn(*a, TIME_BOX), pixelsIn(*b, TIME_BOX)) << "the time stood still";
    EXPECT_EQ(pixelsIn(*a, DEATHS_BOX), pixelsIn(*b, DEATHS_BOX)) << "the deaths changed";

    // The same level outside a time trial: its corner shows neither text.
    auto plain = program.run({"--config", "config/game-config-grass-1.json"}, 200, "plain.png");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    auto c = program.picture("plain.png");
    ASSERT_TRUE(c);
    EXPECT_EQ(PackPicture::count(*c, TIMER_TEXT, TIME_BOX, 8), 0);
    EXPECT_EQ(PackPicture::count(*c, TIMER_TEXT, DEATHS_BOX, 8), 0);
}

}  // namespace

}  // namespace program_time_trial_test
