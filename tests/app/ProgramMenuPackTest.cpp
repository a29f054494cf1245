// The program on the game's content pack, started on the title's third
// page: it runs its frames on the dummy back ends, and on a display its
// last picture shows the menu cursor beside the return entry.

#include "framework/display/BitmapData.h"
#include "support/ChildProcess.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ChildProcess;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x && *x;
}

// The pack with the program beside it.
class PackFolder {
public:
    PackFolder() : pack(testsupport::ContentFolder::gamePack()) {
        std::error_code ec;
        std::filesystem::create_hard_link(BK_PROGRAM, program(), ec);
        if (ec) std::filesystem::copy_file(BK_PROGRAM, program());
    }
    std::string program() const { return pack->file("bramblekeep"); }
    ChildProcess::Result run(std::vector<std::string> args) const {
        std::vector<std::pair<std::string, std::string>> env = {{"BK_NO_MESSAGE_BOX", "1"}, {"SDL_AUDIODRIVER", "dummy"},
                                                                {"BK_STORAGE_DIR", pack->file("storage")}};
        if (!std::getenv("LSAN_OPTIONS")) env.emplace_back("LSAN_OPTIONS", std::string("suppressions=") + BK_LSAN_SUPPRESSIONS);
        return ChildProcess::run(program(), args, pack->path(), env);
    }

    std::unique_ptr<testsupport::ContentFolder> pack;
};

// Built once for the suite.
const PackFolder& packFolder() {
    static const PackFolder folder;
    return folder;
}

const std::vector<std::string> kReturnPage = {"--config", "config/game-config-menu-return-page.json", "--frames", "60", "--unthrottled"};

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
    const PackFolder& game = packFolder();
    std::vector<std::string> args = kReturnPage;
    args.insert(args.end(), {"--backend", "dummy"});
    auto r = game.run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
}

TEST(ProgramMenuPack, TheReturnPagesPictureShowsTheCursorBesideTheEntry) {
    if (!haveDisplay()) BK_SKIP_WITHOUT_DISPLAY("no display");
    const PackFolder& game = packFolder();
    const std::string shot = game.pack->file("shot.png");
    std::vector<std::string> args = kReturnPage;
    args.insert(args.end(), {"--screenshot", shot});
    auto r = game.run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto image = fw::BitmapData::fromFile(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_width(), 320);
    ASSERT_EQ(image->get_height(), 180);
    // The entry stands at (136, 120), 48 x 16; the cursor 28 right of and
    // 12 below its corner, 16 x 16, and not where it was made.
    EXPECT_GT(cursorPixels(*image, 164, 136, 180, 148), 80);
    EXPECT_EQ(cursorPixels(*image, 0, 0, 16, 16), 0);
}

}  // namespace
