// Image background graphics: frame files by asset scale, tiling of
// repeating images up to the screen, unloading to placeholders.

#include "com/tessary/models/background/ImageBackground.h"

#include "com/tessary/Engine.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/display/BitmapData.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Trace.h"
#include "support/ScratchFolder.h"
#include "support/content/ContentFiles.h"

#include <gtest/gtest.h>

namespace image_background_test {

namespace {

using com::tessary::Engine;
using com::tessary::models::background::ImageBackground;

// A w x h image whose pixel (x, y) is 0xFF000000 | x << 12 | y.
fw::BitmapDataPtr pattern(int w, int h) {
    auto bd = std::make_shared<fw::BitmapData>(w, h, true, 0);
    // The column is shifted past the low 12 bits, which hold the row, so pixels stay distinct
    // while both are below 4096. For example (300, 200) becomes 0xFF12C0C8. A tile copied to the
    // wrong place therefore shows up as a wrong value.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bd->setPixel32(x, y, 0xFF000000u | (x << 12) | y);
    return bd;
}

// The default id of 7 has to match the file names that serveFrames writes; another id finds no
// images.
std::shared_ptr<ImageBackground> background(std::vector<int> durations, bool repeats, int id = 7) {
    return std::make_shared<ImageBackground>(id, -1, "Sky", std::move(durations), 0, 0, repeats);
}

// Builds a small asset tree in a scratch folder and points the static asset library at it. A test
// that loads calls serveFrames first; one that sets img by hand needs no files.
class ImageBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.install();
        Engine::IMG_BASE = "1x";
        Engine::SCALE = 1;
        Engine::screenWidth = 1136;
        Engine::screenHeight = 640;
    }
    // Runs before the members are destroyed, so the asset library is reset while the scratch
    // folder still exists. The Engine values are static and would otherwise carry over.
    void TearDown() override {
        fw::Assets::reset();
        Engine::IMG_BASE.clear();
        Engine::screenWidth = Engine::screenHeight = 0;
    }
    // Frame images of background 7, each w x h filled with its frame number.
    void serveFrames(int count, int w, int h, bool skipFirst = false) {
        for (int i = skipFirst ? 1 : 0; i < count; ++i) {
            // Numbering from 1 keeps frame 0 (0xFF000001) different from plain opaque black.
            auto bd = std::make_shared<fw::BitmapData>(w, h, true, 0xFF000000u | static_cast<std::uint32_t>(i + 1));
            auto png = bd->encodePng();
            root.write("assets/graphics/1x/background-7-" + std::to_string(i) + ".png", std::string(png.begin(), png.end()));
        }
        // The scan has to follow the writes, since the manifest lists what is on disk. The root
        // and library paths then have to be set before loadLibrary looks up "default".
        root.write("manifest/default.json", fw::AssetManifest::scan(root.path(), "assets").toJson());
        fw::Assets::reset();
        fw::Assets::defaultRootPath() = root.path() + "/";
        fw::Assets::libraryPaths()["default"] = root.path() + "/manifest/default.json";
        fw::Assets::loadLibrary("default");
    }

    testsupport::ContentFiles files;
    testsupport::ScratchFolder root{"backgrounds"};
};

TEST_F(ImageBackgroundTest, LoadsOneFramePerDurationFromTheScaleFolder) {
    serveFrames(3, 4, 2);
    auto bg = background({100, 200, 100}, false);
    EXPECT_EQ(bg->framePath(2), "assets/graphics/1x/background-7-2.png");
    EXPECT_EQ(bg->img, nullptr);
    bg->loadGraphics();
    ASSERT_EQ(bg->frames.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bg->frames[i]->getPixel32(0, 0), 0xFF000000u | (i + 1)) << i;
    EXPECT_EQ(bg->img, bg->frames[0]);
    EXPECT_TRUE(bg->graphicsLoaded);

    // An empty duration list still means one image, frame 0.
    auto single = background({}, false);
    single->loadGraphics();
    ASSERT_EQ(single->frames.size(), 1u);
    EXPECT_EQ(single->img->get_width(), 4);
}

TEST_F(ImageBackgroundTest, UnloadSwapsInPlaceholdersOnceAndReloadReadsAgain) {
    serveFrames(3, 4, 2);
    auto bg = background({100, 200, 100}, false);
    bg->loadGraphics();
    // Holding this pointer keeps the old image alive, so its address cannot be reused and the
    // later inequality really proves a new image.
    auto first = bg->frames[1];
    // Set by hand to values other than the defaults, so that the unload can be seen to reset them.
    bg->currFrame = 2;
    bg->repeated = true;
    bg->unloadGraphics();
    ASSERT_EQ(bg->frames.size(), 3u);
    EXPECT_EQ(bg->img->get_width(), 1);
    EXPECT_EQ(bg->img->getPixel32(0, 0), 0xFFFFFFFFu);
    // The frame count survives unloading, but the slots all share one opaque white 1 x 1 image.
    for (auto& f : bg->frames) EXPECT_EQ(f, bg->img);
    EXPECT_EQ(bg->currFrame, 0);
    EXPECT_FALSE(bg->repeated);
    EXPECT_FALSE(bg->graphicsLoaded);
    auto placeholder = bg->img;
    bg->unloadGraphics();
    EXPECT_EQ(bg->img, placeholder) << "a second unload does nothing";

    bg->reloadGraphics(-1);
    // Still three: the reload replaces the placeholders instead of adding to them.
    ASSERT_EQ(bg->frames.size(), 3u);
    EXPECT_NE(bg->frames[1], first) << "fresh images";
    EXPECT_EQ(bg->frames[1]->getPixel32(0, 0), 0xFF000002u);
    bg->loadGraphics();
    EXPECT_EQ(bg->frames.size(), 3u) << "loaded twice is loaded once";
}

TEST_F(ImageBackgroundTest, MissingFramesGiveNoImage) {
    serveFrames(2, 4, 2, /*skipFirst=*/true);
    rt::TraceCapture traces;
    auto bg = background({100, 100}, false);
    bg->loadGraphics();
    // Two durations but one image: file 1 ends up at index 0, so after a gap an index in frames no
    // longer matches the file number.
    ASSERT_EQ(bg->frames.size(), 1u) << "only the frame that exists";
    EXPECT_EQ(bg->img, bg->frames[0]);

    // No file exists for id 8. Loading must cope with having nothing to tile, and still counts as
    // done.
    auto none = background({}, true, 8);
    none->loadGraphics();
    EXPECT_EQ(none->img, nullptr);
    EXPECT_TRUE(none->frames.empty());
    EXPECT_TRUE(none->graphicsLoaded);
}

TEST_F(ImageBackgroundTest, RepeatingFramesAreTiledOnLoad) {
    serveFrames(1, 300, 200);
    auto bg = background({}, true);
    bg->loadGraphics();
    // 1136 / 300 needs 4 columns and 640 / 200 needs 4 rows, giving 1200 x 800.
    EXPECT_EQ(bg->img->get_width(), 1200);
    EXPECT_EQ(bg->img->get_height(), 800);
    EXPECT_TRUE(bg->repeated);
}

TEST_F(ImageBackgroundTest, DrawRepeatedRoundsUpAndCopiesTiles) {
    struct Case {
        int iw, ih, w, h, outW, outH;
    };
    // On an axis where the image is smaller than the target, the result is one tile more than the
    // whole tiles that fit, even when they fit exactly: 1136 / 568 is 2, yet the width is 3 x 568
    // = 1704. An axis the image already covers keeps its size, as 700 does for 640.
    const Case cases[] = {
        {300, 200, 1136, 640, 1200, 800},
        {568, 640, 1136, 640, 1704, 640},
        {100, 100, 1200, 50, 1300, 100},
        {40, 700, 100, 640, 120, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iw << "x" << c.ih << " to " << c.w << "x" << c.h);
        auto bg = background({}, true);
        auto source = pattern(c.iw, c.ih);
        // Assigned directly, so no loading is involved. The separate source pointer is needed
        // because drawRepeated replaces img.
        bg->img = source;
        bg->drawRepeated(nullptr, c.w, c.h);
        ASSERT_EQ(bg->img->get_width(), c.outW);
        ASSERT_EQ(bg->img->get_height(), c.outH);
        EXPECT_TRUE(bg->repeated);
        // Samples both corners, a point inside, and the first pixel of the second column. In the
        // first case (1199, 799) must equal source pixel (299, 199).
        for (auto [x, y] : {std::pair{0, 0}, {c.outW - 1, c.outH - 1}, {c.outW / 2 + 3, c.outH / 3 + 1}, {c.iw, 0}}) {
            if (x >= c.outW) continue;
            EXPECT_EQ(bg->img->getPixel32(x, y), source->getPixel32(x % c.iw, y % c.ih)) << x << "," << y;
        }
    }

    auto wide = background({}, true);
    auto screenSized = pattern(1136, 640);
    // Compared by pointer below: an image of exactly the screen size must not be copied, though it
    // is still marked as repeated.
    wide->img = screenSized;
    wide->drawRepeated(nullptr, 1136, 640);
    EXPECT_EQ(wide->img, screenSized) << "an image covering the screen is kept";
    EXPECT_TRUE(wide->repeated);
}

}  // namespace

}  // namespace image_background_test
