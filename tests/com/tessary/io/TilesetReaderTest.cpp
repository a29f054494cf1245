// Tileset records with autotiles and an active atlas, read into tilesets
// whose graphics are ready to draw.

#include "com/tessary/io/TilesetReader.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxTile.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
#include "com/tessary/models/Atlas.h"
#include "support/content/ImageAssets.h"
#include "support/content/TileFixtures.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWriter.h"

#include <gtest/gtest.h>

namespace tileset_reader_test {

namespace {

using namespace testsupport;
using com::tessary::io::tdx::Typedefs;
using com::tessary::io::tdx::scene::TdxTile;
using com::tessary::io::tdx::scene::TdxTileset;
namespace models = com::tessary::models;

// The tileset record is written to a buffer, read back as a view, and passed to TilesetReader. The
// atlas, the autotile format and the images have to be in place before that call, because the
// reader looks them up while it builds the tiles.
TEST(TilesetReaderTest, AutotilesGetTheirFormatAndAnActiveAtlasLoadsTheGraphics) {
    EngineStatics statics;
    auto model = models::GameModel::instance;
    // The record points at this atlas through setAtlasID(2), and the number in the atlas's list
    // equals the tileset's id, 4.
    auto atlas = std::make_shared<models::Atlas>(2, "world", true, std::vector<int>{4});
    atlas->active = true;
    model->atlases[2] = atlas;
    auto format = patternFormat();
    model->autotileFormats[3] = format;

    ImageAssets assets;
    // The sheet covers 2 x 2 tiles of 16 pixels. The second image carries the id of tile 1, the
    // autotile, after the tileset's id.
    assets.add("assets/graphics/1x/tileset-4.png", *sheet(32, 32));
    assets.add("assets/graphics/1x/tileset-4-1.png", *sheet(16, 16));
    assets.install();

    auto w = tdxwriter::TdxWriter::create(Typedefs::get());
    auto ts = std::make_shared<TdxTileset>(w);
    ts->allocateNew();
    ts->setId(4);
    ts->setName("ground");
    ts->setAtlasID(2);
    ts->setAcross(2);
    ts->setDown(2);
    ts->setTileWidth(16);
    ts->setTileHeight(16);
    auto& tiles = ts->createTiles(2);
    for (int id : {0, 1}) {
        auto& t = tiles.next<TdxTile>();
        t.setId(id);
        t.setMetadata("m");
        t.setFrames(id == 0 ? 3 : 1);
        // Tile 1 names format 3, registered in the model above; -1 leaves tile 0 an ordinary tile.
        t.setAutotile(id == 1 ? 3 : -1);
        t.setCollision(-1);
        t.createDurations(1).writeInt(105);
    }
    w->setRoot(rt::Dynamic(std::static_pointer_cast<rt::Object>(ts)));
    auto reader = std::make_shared<tdx::io::TdxReader>(Typedefs::get(), false, false);
    reader->readData(w->finishBuffer("tileset.tdx"));
    auto view = reader->getRoot().as<TdxTileset>();
    ASSERT_TRUE(view);

    com::tessary::io::TilesetReader r;
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(r.read(*view));
    ASSERT_TRUE(tileset);
    EXPECT_TRUE(tileset->graphicsLoaded);
    ASSERT_TRUE(tileset->flTileset);
    // The rect is looked up through sheetMap, which turns a tile id into an index in flTileset.
    EXPECT_EQ(tileset->flTileset->rect(tileset->sheetMap.at(0)).x, 19);
    EXPECT_EQ(tileset->flTileset->rect(tileset->sheetMap.at(0)).y, 19);
    auto& autotile = *tileset->tiles[1];
    EXPECT_EQ(autotile.autotileFormat, format);
    // The record stored a duration of 105, and the tile holds 100.
    EXPECT_EQ(autotile.durations, std::vector<int>{100});
    ASSERT_EQ(autotile.autotiles.size(), 256u);
    // One 16-pixel frame composed per variant.
    ASSERT_TRUE(autotile.autotiles[255]->pixels);
    // Entry 255 is the last of the 256 variants.
    EXPECT_EQ(autotile.autotiles[255]->pixels->get_width(), 16);
    EXPECT_EQ(autotile.autotiles[255]->data->get_numRects(), 1);
}

}  // namespace

}  // namespace tileset_reader_test
