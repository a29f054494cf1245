// The program on the sixth Sand level (the game's pack started with its
// configuration): pictures a second apart each show a rock falling in the
// next of the three columns, above the dunes.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace program_rockfall_test {

namespace {

// The placeholder colour of the rock 1198 (32 px square).
constexpr std::uint32_t ROCK = 0xd9ad62;
constexpr int COLUMNS[] = {96, 160, 224};
// Screen rows above the dunes' tops.
constexpr int SKY_ROWS = 90;

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 8) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// Rock pixels in the sky over a column (the camera is at x 0).
int rockOver(const fw::BitmapData& image, int column) {
    int n = 0;
    for (int y = 0; y < SKY_ROWS && y < image.get_height(); ++y)
        for (int x = column; x < column + 32 && x < image.get_width(); ++x)
            n += near(static_cast<std::uint32_t>(image.getPixel(x, y)) & 0xffffff, ROCK);
    return n;
}

TEST(ProgramRockfall, TheSixthSandLevelDropsARockInEachColumnInTurn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    // Rocks come at 0, 1.0, 1.99 and 2.98 s and take about 1.2 s to land:
    // 0.7 s after each of the later three it is half-way down its column.
    const int steps[] = {170, 270, 370};
    const int falling[] = {160, 224, 96};
    for (int i = 0; i < 3; ++i) {
        const std::string shot = "rockfall-" + std::to_string(steps[i]) + ".png";
        auto r = program.run({"--config", "config/game-config-sand-6.json"}, steps[i], shot);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto image = program.picture(shot);
        ASSERT_TRUE(image);
        for (int column : COLUMNS) {
            if (column == falling[i]) {
                EXPECT_GT(rockOver(*image, column), 300) << "step " << steps[i] << ", column " << column;
            } else {
                EXPECT_EQ(rockOver(*image, column), 0) << "step " << steps[i] << ", column " << column;
            }
        }
    }
}

}  // namespace

}  // namespace program_rockfall_test
