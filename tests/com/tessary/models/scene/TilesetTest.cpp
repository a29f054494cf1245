// The converted sheet, picture rectangles, loading and unloading of sheet
// and tile images, and the composition of autotile variants.

#include "com/tessary/Config.h"
#include "support/content/ImageAssets.h"
#include "support/content/TileFixtures.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

namespace tileset_test {

namespace {

using namespace testsupport;
using com::tessary::Config;
using com::tessary::Engine;

// Checks how a tileset prepares its images for drawing. convertPixels copies the sheet's pictures
// into a larger bitmap with a one-pixel border around each, and getImageSourceForTile must give
// the matching place there, since layers draw plain tiles from that copy. Animated tiles and
// autotiles instead load strips of their own, named after the tileset and tile IDs, and an
// autotile's strip is cut into quarters and put together again as one strip per variant. Tests
// that load register their images first, then read the bitmaps, rectangles and flags left behind.
class TilesetTest : public ::testing::Test {
protected:
    EngineStatics statics;
};

TEST_F(TilesetTest, ConvertedSheetSizesAndPicturePlaces) {
    struct Case {
        double scale;
        int sheetSize, convertedSize, picture, x, y, size;
    };
    // A picture's place is its column or row times (size + 2), plus 1 for its own border. Picture
    // 3 at scale 1 is at 1 * 18 + 1 = 19, and picture 1 at scale 2 at x = 1 * 34 + 1 = 35. The
    // border stays one pixel at both scales, so the sheets grow by 4, from 32 to 36 and from 64 to
    // 68.
    for (const Case& c : {Case{1, 32, 36, 3, 19, 19, 16}, Case{1, 32, 36, 0, 1, 1, 16}, Case{2, 64, 68, 1, 35, 1, 32},
                          Case{2, 64, 68, 3, 35, 35, 32}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " picture " << c.picture);
        Engine::SCALE = c.scale;
        auto ts = plainTileset(4, 2, 2, 16, 4);
        auto out = ts->convertPixels(*sheet(c.sheetSize, c.sheetSize));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->get_width(), c.convertedSize);
        EXPECT_EQ(out->get_height(), c.convertedSize);
        // The tile size is passed in game pixels; the rectangle comes back scaled, 32 wide at
        // scale 2.
        auto r = ts->getImageSourceForTile(c.picture, 16, 16);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.size);
        EXPECT_EQ(r.height, c.size);
        // The picture's pixels are the sheet's, in place.
        const int sx = (c.picture % 2) * c.size, sy = (c.picture / 2) * c.size;
        // Three corners and an inner point; (5, 7) would show up swapped axes.
        for (auto [i, j] : {std::pair{0, 0}, {c.size - 1, 0}, {5, 7}, {c.size - 1, c.size - 1}})
            EXPECT_EQ(out->getPixel32(c.x + i, c.y + j), sheetPixel(sx + i, sy + j));
    }
}

TEST_F(TilesetTest, BordersRepeatEdgePixelsAndCornersStayClear) {
    auto ts = plainTileset(4, 2, 2, 16, 4);
    auto out = ts->convertPixels(*sheet(32, 32));
    // Picture 3 at (19, 19) comes from (16, 16) of the sheet.
    const int x0 = 19, y0 = 19, sx = 16, sy = 16;
    // Each side is the nearest row or column of the picture itself, not of the neighbouring
    // picture.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out->getPixel32(x0 + i, y0 - 1), sheetPixel(sx + i, sy));
        EXPECT_EQ(out->getPixel32(x0 + i, y0 + 16), sheetPixel(sx + i, sy + 15));
        EXPECT_EQ(out->getPixel32(x0 - 1, y0 + i), sheetPixel(sx, sy + i));
        EXPECT_EQ(out->getPixel32(x0 + 16, y0 + i), sheetPixel(sx + 15, sy + i));
    }
    for (auto [x, y] : {std::pair{x0 - 1, y0 - 1}, {x0 + 16, y0 - 1}, {x0 - 1, y0 + 16}, {x0 + 16, y0 + 16}})
        EXPECT_EQ(out->getPixel32(x, y), 0u) << x << "," << y;
}

TEST_F(TilesetTest, PictureRectanglesFollowFrameIndexAndMissingTilesGiveTheOrigin) {
    auto ts = plainTileset(4, 4, 3, 16, 1);
    ts->tiles[0]->frameIndex = 10;  // row 2, column 2
    auto r = ts->getImageSourceForTile(0, 16, 16);
    // 2 columns of 16 pixels, the two border pixels of each, and this picture's own left border:
    // 37.
    EXPECT_EQ(r.x, 2 * 16 + 2 * 2 + 1);
    EXPECT_EQ(r.y, 2 * 16 + 2 * 2 + 1);
    // The tileset has tile 0 alone, so 1 is the first ID without a tile. The size is kept, so the
    // result is still a 16-pixel rectangle at the origin.
    for (int missing : {-1, 1, 5000}) {
        auto m = ts->getImageSourceForTile(missing, 16, 16);
        EXPECT_EQ(m.x, 0);
        EXPECT_EQ(m.y, 0);
        EXPECT_EQ(m.width, 16);
    }
    // No tile size: nothing to convert, nothing crashes.
    auto bad = plainTileset(5, 2, 2, 0, 1);
    EXPECT_FALSE(bad->convertPixels(*sheet(32, 32)));
    bad->pixels = sheet(32, 32);
    rt::TraceCapture capture;
    bad->setupFLTileset();
    EXPECT_FALSE(bad->flTileset);
    EXPECT_TRUE(bad->sheetMap.empty());
}

TEST_F(TilesetTest, LoadsSheetAndStripsFromAssetsAndUnloads) {
    ImageAssets assets;
    assets.add("assets/graphics/1x/tileset-4.png", *sheet(32, 32));
    // Tile 1 is animated: a strip of three 16-pixel frames.
    assets.add("assets/graphics/1x/tileset-4-1.png", *sheet(48, 16));
    assets.install();
    auto ts = plainTileset(4, 2, 2, 16, 2);
    // The durations must be set before loading, as they decide whether the tile gets a strip and
    // into how many frames it is cut.
    ts->tiles[1]->durations = {100, 100, 100};
    ts->loadGraphics();
    ASSERT_TRUE(ts->graphicsLoaded);
    ASSERT_TRUE(ts->flTileset);
    EXPECT_EQ(ts->flTileset->get_bitmapData()->get_width(), 36);
    // Maps tile ID to rectangle index. The animated tile has an entry as well, although it also
    // has its own strip.
    EXPECT_EQ(ts->sheetMap, (std::map<int, int>{{0, 0}, {1, 1}}));
    EXPECT_EQ(ts->flTileset->rect(1).x, 19);
    auto& animated = *ts->tiles[1];
    ASSERT_TRUE(animated.data);
    ASSERT_EQ(animated.data->get_numRects(), 3);
    // Frames lie side by side without borders, so frame 2 starts at 2 * 16 = 32.
    EXPECT_EQ(animated.data->rect(2).x, 32);
    EXPECT_EQ(animated.currFrame, 2);  // left at the last frame by a load
    EXPECT_FALSE(ts->tiles[0]->data);  // plain tiles draw from the sheet

    auto converted = ts->flTileset;
    ts->loadGraphics();  // already loaded
    // The same object, so the second call did not convert the sheet again.
    EXPECT_EQ(ts->flTileset, converted);

    ts->unloadGraphics();
    EXPECT_FALSE(ts->graphicsLoaded);
    EXPECT_FALSE(ts->pixels);
    EXPECT_FALSE(ts->flTileset);
    EXPECT_FALSE(animated.data);
    EXPECT_FALSE(animated.pixels);
    EXPECT_EQ(ts->sheetMap.size(), 2u);  // kept
}

TEST_F(TilesetTest, DisposedSheetStillDrawsFromItsConvertedCopy) {
    ImageAssets assets;
    assets.add("assets/graphics/1x/tileset-4.png", *sheet(32, 32));
    assets.install();
    Config::disposeImages = true;
    auto ts = plainTileset(4, 2, 2, 16, 4);
    ts->loadGraphics();
    // The flag is static and would carry over into other tests.
    Config::disposeImages = false;
    ASSERT_TRUE(ts->pixels);
    // The bitmap object stays but its pixels can no longer be read, so whatever needs them has to
    // run before the disposal, as the conversion did.
    EXPECT_FALSE(ts->pixels->get_readable());
    ASSERT_TRUE(ts->flTileset);
    EXPECT_EQ(ts->flTileset->get_bitmapData()->getPixel32(19, 19), sheetPixel(16, 16));
    ts->unloadGraphics();
}

TEST_F(TilesetTest, MissingImagesLeaveNothingToDraw) {
    ImageAssets assets;
    assets.install();
    rt::TraceCapture capture;
    auto ts = plainTileset(4, 2, 2, 16, 2);
    ts->tiles[1]->durations = {100, 100};
    ts->loadGraphics();
    // Loaded means that loading was tried, not that there is a picture; code that draws must check
    // flTileset and data too.
    EXPECT_TRUE(ts->graphicsLoaded);
    EXPECT_FALSE(ts->flTileset);
    EXPECT_TRUE(ts->sheetMap.empty());
    EXPECT_FALSE(ts->tiles[1]->data);
}

TEST_F(TilesetTest, ReloadOfAnUnknownTileReloadsNothing) {
    auto ts = plainTileset(4, 2, 2, 16, 1);
    // Tile 0 does exist, and reloading it does not mark the whole tileset as loaded either.
    for (int id : {7, -5, 0}) ts->reloadGraphics(id);
    EXPECT_FALSE(ts->graphicsLoaded);
}

// Source frame of a 2 by 1 tile format: left tile red, right tile blue,
// with each quarter's shade telling the pieces apart.
std::uint32_t quarterColour(int tileX, int qx, int qy) {
    // The four quarters get 0x40, 0x70, 0xA0 and 0xD0, so a misplaced piece is told apart by its
    // shade and its source tile by red or blue. Green stays free to mark the frame.
    const std::uint32_t shade = 0x40u + static_cast<std::uint32_t>(qy * 2 + qx) * 0x30u;
    return 0xFF000000u | (tileX == 0 ? shade << 16 : shade);
}

TEST_F(TilesetTest, AutotileVariantsAreComposedFromTheirCorners) {
    // Corner points in half tiles: (0..3, 0..1) over a frame two tiles wide.
    using P = fw::Point;
    auto a = std::make_shared<Corners>(P{0, 0}, P{1, 0}, P{0, 1}, P{1, 1});  // the left tile as it is
    auto b = std::make_shared<Corners>(P{2, 0}, P{3, 0}, P{2, 1}, P{3, 1});  // the right tile
    auto c = std::make_shared<Corners>(P{3, 1}, P{0, 0}, P{1, 1}, P{2, 0});  // a mix
    std::vector<CornersPtr> corners(256, a);
    corners[1] = b;
    corners[2] = c;
    corners[3] = std::make_shared<Corners>(*a);  // equal points, another set
    corners[4] = std::make_shared<Corners>(*b);
    auto format = std::make_shared<AutotileFormat>("two", 3, 2, 1, corners);
    // The sets a, b, c and the two copies make five variants, numbered as they first appear; the
    // remaining patterns share a's pointer and add none.
    ASSERT_EQ(format->autotileArrayLength, 5);

    // Two frames of 8-pixel tiles: frame 1 is frame 0 with the green byte set.
    fw::BitmapData source(32, 8, true, 0);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                source.setPixel32(f * 16 + x, y, quarterColour(x / 8, (x % 8) / 4, y / 4) | (f ? 0x00FF00u : 0));
    ImageAssets assets;
    assets.add("assets/graphics/1x/tileset-4-0.png", source);
    assets.install();

    // Made without tiles at first, because the tile needs its tileset when it is constructed.
    auto ts = std::make_shared<Tileset>(4, 0, "auto", 1, 1, 8, 8, false, std::vector<TilePtr>{});
    ts->tiles.push_back(std::make_shared<Tile>(0, 2, "m", 0, std::vector<int>{100, 100}, format, nullptr, ts));
    auto& tile = *ts->tiles[0];
    ASSERT_EQ(tile.autotiles.size(), 5u);
    tile.loadGraphics();
    for (auto& v : tile.autotiles) {
        ASSERT_TRUE(v->pixels);
        EXPECT_EQ(v->pixels->get_width(), 16);
        EXPECT_EQ(v->pixels->get_height(), 8);
        ASSERT_TRUE(v->data);
        EXPECT_EQ(v->data->get_numRects(), 2);
        EXPECT_EQ(v->collisionID, 2);
        EXPECT_FALSE(v->isAutotile());
    }
    // Quarter (qx, qy) of a variant frame -> (source tile, quarter).
    auto expectPieces = [&](const Tile& v, std::array<std::array<int, 3>, 4> want) {
        int k = 0;
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx, ++k)
                for (int f = 0; f < 2; ++f)
                    EXPECT_EQ(v.pixels->getPixel32(f * 8 + qx * 4 + 1, qy * 4 + 2),
                              quarterColour(want[k][0], want[k][1], want[k][2]) | (f ? 0x00FF00u : 0))
                        << "quarter " << qx << "," << qy << " frame " << f;
    };
    expectPieces(*tile.autotiles[0], {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}}});
    expectPieces(*tile.autotiles[1], {{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}}});
    // tl from (3,1): right tile's bottom-right; tr from (0,0); bl from (1,1); br from (2,0).
    expectPieces(*tile.autotiles[2], {{{1, 1, 1}, {0, 0, 0}, {0, 1, 1}, {1, 0, 0}}});
    tile.unloadGraphics();
    for (auto& v : tile.autotiles) EXPECT_FALSE(v->data);
}

TEST_F(TilesetTest, AutotilesWithoutFramesOrImageComposeNoStrips) {
    auto a = std::make_shared<Corners>();
    auto format = std::make_shared<AutotileFormat>("full", 2, 1, 1, std::vector<CornersPtr>(256, a));
    auto ts = std::make_shared<Tileset>(4, 0, "auto", 1, 1, 8, 8, false, std::vector<TilePtr>{});
    // No durations means no frames to cut, so the result is empty even with an image.
    Tile noFrames(0, -1, "", 0, {}, format, nullptr, ts);
    EXPECT_TRUE(noFrames.createAutotileAnimations(sheet(8, 8), *format).empty());
    Tile oneFrame(0, -1, "", 0, {100}, format, nullptr, ts);
    EXPECT_TRUE(oneFrame.createAutotileAnimations(nullptr, *format).empty());
    // All 256 patterns share one corner set, so there is a single variant and a single strip.
    EXPECT_EQ(oneFrame.createAutotileAnimations(sheet(8, 8), *format).size(), 1u);
}

}  // namespace

}  // namespace tileset_test
