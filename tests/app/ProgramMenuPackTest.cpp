// The program on the game's content pack, started on the title's third
// page: it runs its frames on the dummy back ends, and on a display its
// last picture shows the menu cursor beside the return entry.

#include "framework/display/BitmapData.h"
#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace program_menu_pack_test {

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x && *x;
}

const std::vector<std::string> kReturnPage = {"--config", "config/game-config-menu-return-page.json"};

// Near the cursor's colour (#d9a962): its box and not the page behind it.
bool cursorColour(int rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::abs(r - 0xD9) < 40 && std::abs(g - 0xA9) < 40 && std::abs(b - 0x62) < 40;
}

int cursorPixels(fw::BitmapData& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (cursorColour(image.getPixel(x, y))) ++n;
    return n;
}

TEST(ProgramMenuPack, TheReturnPageRunsOnTheDummyBackEnds) {
    testsupport::PackProgram program;
    std::vector<std::string> args = kReturnPage;
    args.insert(args.end(), {"--backend", "dummy"});
    auto r = program.run(args, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
}

TEST(ProgramMenuPack, TheReturnPagesPictureShowsTheCursorBesideTheEntry) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    testsupport::PackProgram program;
    auto r = program.run(kReturnPage, 60, "shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = program.picture("shot.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_width(), 320);
    ASSERT_EQ(image->get_height(), 180);
    // The entry stands at (136, 120), 48 x 16; the cursor 28 right of and
    // 12 below its corner, 16 x 16, and not where it was made.
    EXPECT_GT(cursorPixels(*image, 164, 136, 180, 148), 80);
    EXPECT_EQ(cursorPixels(*image, 0, 0, 16, 16), 0);
}

}  // namespace

}  // namespace program_menu_pack_test
