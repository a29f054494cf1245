// The tile-layer file (".scn") read into tile layers, from byte fixtures
// written here.

#include "com/tessary/Data.h"
#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/utils/LazyMap.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/TileFixtures.h"
#include "tdx/io/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scene_tile_file_test {

namespace {

using com::tessary::Data;
using com::tessary::io::tdx::scene::TdxScene;
using com::tessary::models::Scene;
using com::tessary::models::scene::TileLayer;

// Big-endian bytes of a tile-layer file.
struct Bytes {
    // Bytes in file order. The append methods return the object itself, so a whole file can be
    // written as one chain.
    std::vector<std::uint8_t> b;
    Bytes& i32(std::int32_t v) {
        // The highest byte goes first. The cast to unsigned keeps the bit pattern of negative
        // values: 400 gives 00 00 01 90 and -1 gives FF FF FF FF.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
        return *this;
    }
    Bytes& i16(int v) {
        // Negative values keep their 16-bit pattern here too, so a run index of -3 is written as
        // FF FD.
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Four 16-bit values make a run 8 bytes long, the size that file() counts with.
    Bytes& run(int index, int tileset, int tile, int count) { return i16(index).i16(tileset).i16(tile).i16(count); }
    std::shared_ptr<const tdx::io::ByteBuffer> buffer() const { return tdx::io::ByteBuffer::make(b, "scene-1.scn"); }
};

// One run: the same tile of the same tileset, put into `count` cells one after another. A run does
// not say where it starts; it goes on where the run before it stopped.
struct CellRun {
    int index, tileset, tile, count;
};
// The file of one block per entry: layer ID, z order and runs.
Bytes file(const std::vector<std::tuple<int, int, std::vector<CellRun>>>& blocks) {
    Bytes out;
    // All block lengths come first, 4 bytes each, and only then the blocks. A length covers the
    // layer ID and z order (8 bytes) plus 8 for each run, but not itself.
    for (auto& [id, z, runs] : blocks) out.i32(8 + 8 * static_cast<int>(runs.size()));
    for (auto& [id, z, runs] : blocks) {
        out.i32(id).i32(z);
        for (const CellRun& r : runs) out.run(r.index, r.tileset, r.tile, r.count);
    }
    return out;
}

// Gives each test a scene with a small grid and one registered tileset. Tests change the grid with
// size(), build bytes with file(), pass them through read() and compare the picture that cells()
// draws of the layer.
class SceneTileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.install();
        // Tileset 7: tile 3 solid, tile 2 animated and clear, tile 1 missing.
        tileset = testsupport::plainTileset(7, 4, 1, 32, 4);
        tileset->tiles[3]->collisionID = 0;
        tileset->tiles[2]->durations = {100, 100};
        // A null entry inside the tile list, unlike tile 4, which has no entry at all. Both have
        // to leave a cell empty.
        tileset->tiles[1] = nullptr;
        // Runs name their tileset by this key. The tileset pointer is kept as well, so a test can
        // compare the scene's tiles with the very objects registered here.
        Data::get()->resources->set(7, rt::Dynamic(std::static_pointer_cast<rt::Object>(tileset)));
        scene = std::make_shared<Scene>(1, "S");
        // A 4 x 2 grid.
        size(128, 64, 32, 32);
    }
    void size(int w, int h, int tw, int th) {
        scene->sceneWidth = w, scene->sceneHeight = h, scene->tileWidth = tw, scene->tileHeight = th;
    }
    // Reads `count` blocks and returns the layer with the given ID, so the caller names a layer by
    // ID and not by its place in the file.
    std::shared_ptr<TileLayer> read(const Bytes& bytes, int count, int id) {
        auto layers = scene->readRawLayers(bytes.buffer(), count);
        return layers->get(id);
    }
    // Tile IDs row by row, "." for an empty cell.
    static std::vector<std::string> cells(const TileLayer& layer) {
        std::vector<std::string> out;
        for (int r = 0; r < layer.numRows; ++r) {
            std::string row;
            for (int c = 0; c < layer.numCols; ++c) {
                auto t = layer.getTileAt(r, c);
                // The fixture's tile IDs have one digit, so each character stands for one column.
                // Longer IDs would shift the picture.
                row += t ? std::to_string(t->tileID) : ".";
            }
            out.push_back(row);
        }
        return out;
    }

    testsupport::EngineStatics statics;
    testsupport::ContentFiles files;
    testsupport::TilesetPtr tileset;
    std::shared_ptr<Scene> scene;
};

TEST_F(SceneTileFileTest, GridSizeIsWholeTilesOfTheScene) {
    // 300 / 32 is 9.375 and 200 / 32 is 6.25, so the part tiles at the right and bottom edges are
    // dropped, leaving 9 x 6.
    size(300, 200, 32, 32);
    EXPECT_EQ(scene->gridColumns(), 9);
    EXPECT_EQ(scene->gridRows(), 6);
    auto layer = read(file({{4, 2, {}}}), 1, 4);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->numCols, 9);
    EXPECT_EQ(layer->numRows, 6);
}

TEST_F(SceneTileFileTest, RunsFillCellsRowByRow) {
    struct Case {
        const char* name;
        std::vector<CellRun> runs;
        std::vector<std::string> cells;
        // A negative run index is expected back as -index - 1: -1 gives 0 and -3 gives 2.
        int index;  // autotile index of cell (0, 0)
    };
    // In the fourth case four runs find no tile, yet each uses up its one cell, so tile 0 lands in
    // the fifth cell, the start of row 1. In the last case 30000 cells are asked of a grid of 8.
    const std::vector<Case> cases = {
        {"tiles then an empty run", {{-1, 7, 3, 2}, {0, -1, 0, 6}}, {"33..", "...."}, 0},
        {"a run across rows", {{5, 7, 3, 6}}, {"3333", "33.."}, 5},
        {"counts of 0 or less advance nothing", {{0, 7, 3, 0}, {0, 7, 3, -2}, {-3, 7, 3, 1}}, {"3...", "...."}, 2},
        {"a missing tileset, tile or entry leaves cells empty", {{0, 9, 3, 1}, {0, 7, 4, 1}, {0, 7, -1, 1}, {0, 7, 1, 1}, {0, 7, 0, 1}},
         {"....", "0..."}, 0},
        {"cells past the last row are ignored", {{0, 7, 3, 30000}}, {"3333", "3333"}, 0},
    };
    for (const Case& c : cases) {
        auto layer = read(file({{4, 2, c.runs}}), 1, 4);
        ASSERT_TRUE(layer) << c.name;
        EXPECT_EQ(layer->layerID, 4);
        EXPECT_EQ(layer->zOrder, 2);
        EXPECT_EQ(cells(*layer), c.cells) << c.name;
        // The index is compared only where cell (0, 0) holds a tile; the case of missing tiles
        // leaves that cell empty.
        if (layer->getTileAt(0, 0)) {
            EXPECT_EQ(layer->autotileData[0][0], c.index) << c.name;
        }
    }
    // The first case's block is 24 bytes long.
    EXPECT_EQ(file({{4, 2, {{-1, 7, 3, 2}, {0, -1, 0, 6}}}}).b.size(), 4u + 24u);
}

TEST_F(SceneTileFileTest, AGridSmallerThanATileHoldsNoCell) {
    // 10 / 32 gives 0 columns although 64 / 32 gives 2 rows. The run of 5 then has no cell to go
    // into and must not write outside the grid.
    size(10, 64, 32, 32);
    auto layer = read(file({{4, 2, {{0, 7, 3, 5}}}}), 1, 4);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->numCols, 0);
    // Either no rows or rows without cells will do. The empty() test has to come first, as rows[0]
    // may not exist.
    EXPECT_TRUE(layer->rows.empty() || layer->rows[0].empty());
}

TEST_F(SceneTileFileTest, EmptyBlocksDepthZeroAndAMissingFileGiveNoTiles) {
    auto layer = read(file({{4, 2, {}}}), 1, 4);
    ASSERT_TRUE(layer);
    EXPECT_EQ(cells(*layer), (std::vector<std::string>{"....", "...."}));
    // A count of 0 reads nothing even though the file holds a block. The result is an empty map
    // and not null, also for the missing buffer below.
    EXPECT_TRUE(scene->readRawLayers(file({{4, 2, {{0, 7, 3, 1}}}}).buffer(), 0)->isEmpty());
    EXPECT_TRUE(scene->readRawLayers(nullptr, 3)->isEmpty());
}

TEST_F(SceneTileFileTest, CollisionCellsAndAnimatedTilesAreTaken) {
    auto layers = scene->readRawLayers(file({{1, 0, {{0, 7, 3, 1}, {0, 7, 2, 2}}}, {2, 1, {{0, 7, 2, 3}}}}).buffer(), 2);
    auto first = layers->get(1);
    ASSERT_TRUE(first && first->grid);
    // The collision grid takes the column first, unlike getTileAt(row, column). These three checks
    // walk along the top row: solid tile 3, then tile 2 twice.
    EXPECT_TRUE(first->grid->getTile(0, 0));
    EXPECT_FALSE(first->grid->getTile(1, 0));
    EXPECT_FALSE(first->grid->getTile(2, 0));
    ASSERT_TRUE(layers->get(2)->grid);
    // Tile 2 fills five cells over both layers but is listed once, so it is not taken again for
    // each cell or layer.
    EXPECT_EQ(scene->animatedTiles.size(), 1u);
    EXPECT_EQ(scene->animatedTiles[0], tileset->tiles[2]);
    // Equal layer IDs are both kept; a lookup finds the first.
    auto twice = scene->readRawLayers(file({{1, 5, {}}, {1, 6, {}}}).buffer(), 2);
    EXPECT_EQ(twice->size(), 2);
    EXPECT_EQ(twice->get(1)->zOrder, 5);
}

TEST_F(SceneTileFileTest, AFileCutShortKeepsTheLayersBeforeWithOneTrace) {
    struct Case {
        const char* name;
        Bytes bytes;
        int count;
        std::vector<int> kept;
    };
    // Read with a count of 2, the header takes 8 of these 20 bytes. That leaves 12 for a first
    // block that claims 16, so no layer is kept.
    Bytes good = file({{1, 0, {{0, 7, 3, 2}}}});
    Bytes longBlock;
    // The second block claims 400 bytes, but only its ID and z order, 8 bytes, are there.
    longBlock.i32(16).i32(400).i32(1).i32(0).run(0, 7, 3, 2).i32(2).i32(0);
    Bytes shortBlock;
    // A length of 4 cannot hold the ID and z order, so the second block is refused whatever
    // follows it.
    shortBlock.i32(16).i32(4).i32(1).i32(0).run(0, 7, 3, 2).i32(2);
    Bytes header;
    header.i32(16);
    const std::vector<Case> cases = {
        {"header past the end", header, 3, {}},
        {"second block past the end", longBlock, 2, {1}},
        {"second block shorter than 8", shortBlock, 2, {1}},
        {"depth larger than the header", good, 2, {}},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, so the count of one trace below belongs to this file alone.
        rt::TraceCapture traces;
        auto layers = scene->readRawLayers(c.bytes.buffer(), c.count);
        EXPECT_EQ(layers->keys(), c.kept) << c.name;
        ASSERT_EQ(traces.texts().size(), 1u) << c.name;
        EXPECT_NE(traces.texts()[0].find("assets/data/scene-1.scn"), std::string::npos) << traces.texts()[0];
    }
    // What the first block held is kept.
    auto layers = scene->readRawLayers(longBlock.buffer(), 2);
    EXPECT_EQ(cells(*layers->get(1)), (std::vector<std::string>{"33..", "...."}));
}

TEST_F(SceneTileFileTest, SizesNoGridCanBeMadeOfMakeTheSceneUnreadable) {
    struct Case {
        int w, h, tw, th;
    };
    // In order: a tile width of zero, a negative tile height, a scene without width, and a grid of
    // 12500 x 12500, over 156 million cells.
    const std::vector<Case> cases = {{640, 480, 0, 32}, {640, 480, 32, -1}, {0, 480, 32, 32}, {200000, 200000, 16, 16}};
    for (const Case& c : cases) {
        auto writer = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
        TdxScene record(writer);
        record.allocateNew();
        record.setWidth(c.w);
        record.setHeight(c.h);
        record.setTileWidth(c.tw);
        record.setTileHeight(c.th);
        writer->setRootRecord(*TdxScene::TDX_SCENE, record.getAddress());
        // The number in the path is the scene's ID, which is how load() below comes to this
        // record.
        files.files["assets/data/scene-3.tdx"] = writer->finishBuffer("scene-3.tdx");
        auto s = std::make_shared<Scene>(3, "Bad");
        rt::TraceCapture traces;
        EXPECT_FALSE(s->load()) << c.w << "x" << c.h << "/" << c.tw << "x" << c.th;
        ASSERT_EQ(traces.texts().size(), 1u);
        EXPECT_NE(traces.texts()[0].find("assets/data/scene-3.tdx"), std::string::npos);
        EXPECT_FALSE(s->layers);
    }
    // A missing data file, and a root that is no scene record.
    auto missing = std::make_shared<Scene>(4, "Missing");
    EXPECT_FALSE(missing->load());
    files.files["assets/data/scene-4.tdx"] = files.files["assets/data/game.tdx"];
    EXPECT_FALSE(missing->load());
}

}  // namespace

}  // namespace scene_tile_file_test
