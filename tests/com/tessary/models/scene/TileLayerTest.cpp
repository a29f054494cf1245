// Tile layers: cells, autotile patterns, the drawn window, undrawable
// cells and the collision grid's terrain actor.

#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/scene/Autotile.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "runtime/Trace.h"
#include "support/content/TileFixtures.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeGrid.h"
#include "support/engine/RecordingActorFactory.h"

#include <gtest/gtest.h>

namespace tile_layer_test {

namespace {

using namespace testsupport;
using com::tessary::Engine;
using com::tessary::engine::SceneModel;
using com::tessary::models::scene::TileLayer;

// Checks how a tile layer stores its cells and turns the visible ones into drawing tiles. The
// fixture sets the engine's static sizes and gives the tests a 16-pixel scene, a tileset around a
// generated sheet and a layer; a test then sets cells, calls draw and reads back the layer's tile
// maps. Beside the tile, a cell keeps an index into its autotile's variants, which setTileAt keeps
// in step with the neighbours unless told not to. The cache of source rectangles is static, so it
// is reset before and after a test.
class TileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene->tileWidth = scene->tileHeight = 16;
        Engine::screenWidth = 320;
        Engine::screenHeight = 240;
        Engine::sceneWidth = 1600;
        Engine::sceneHeight = 320;
        TileLayer::resetStatics();
    }
    void TearDown() override { TileLayer::resetStatics(); }

    // A loaded tileset of four plain 16-pixel tiles on a 2 by 2 sheet.
    TilesetPtr loadedTileset(int id = 4) {
        // Engine::SCALE has to be set before this runs, since the sheet is made at 32 times the
        // scale. The caller must hold on to the result: a tile does not keep its tileset alive.
        auto ts = plainTileset(id, 2, 2, 16, 4);
        ts->pixels = sheet(static_cast<int>(32 * Engine::SCALE), static_cast<int>(32 * Engine::SCALE));
        ts->setupFLTileset();
        // Set by hand because no image is loaded from assets here; a layer draws nothing from a
        // tileset without it.
        ts->graphicsLoaded = true;
        return ts;
    }
    std::shared_ptr<TileLayer> layer(int cols, int rows) {
        // Columns come before rows here, while setTileAt and getTileAt take the row first.
        return std::make_shared<TileLayer>(3, 1, scene, cols, rows);
    }
    // Passes false so that neighbours are not refreshed for each cell; plain tiles have no pattern
    // to work out.
    static void fill(TileLayer& l, const TilePtr& t) {
        for (int r = 0; r < l.numRows; ++r)
            for (int c = 0; c < l.numCols; ++c) l.setTileAt(r, c, t, false);
    }
    // Drawing tiles over all tile maps, as (x, y) in layer pixels.
    static std::vector<std::pair<double, double>> placed(const TileLayer& l) {
        // Callers rely on the order: tile maps as in tilemapOrder, then tiles as they stand in
        // their map.
        std::vector<std::pair<double, double>> out;
        for (auto& m : l.tilemapOrder)
            for (auto& t : m->tiles()) out.emplace_back(t->x, t->y);
        return out;
    }

    // Declared ahead of scene, so it is built first and destroyed last.
    EngineStatics statics;
    std::shared_ptr<SceneModel> scene = std::make_shared<SceneModel>();
};

TEST_F(TileLayerTest, DrawAddsOnlyTheVisibleWindow) {
    struct Case {
        double scale;
        int viewX, viewY;
        int firstCol, endCol, firstRow, endRow;
    };
    // The window is 320 / 16 + 2 = 22 columns by 240 / 16 + 2 = 17 rows, cut to the 100 by 20
    // grid. View 1584 starts at column 99 and keeps one column; at scale 2 a cell is 32 pixels, so
    // view 64 starts at column 2. View -40 gives column -2 when truncated, so the end is -2 + 22 =
    // 20 and the start is raised to 0.
    for (const Case& c : {Case{1, 0, 0, 0, 22, 0, 17}, Case{1, 1584, 0, 99, 100, 0, 17}, Case{2, 64, 0, 2, 24, 0, 17},
                          Case{1, 40, 300, 2, 24, 18, 20}, Case{1, -40, 0, 0, 20, 0, 17}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " view " << c.viewX << "," << c.viewY);
        Engine::SCALE = c.scale;
        auto ts = loadedTileset();
        auto l = layer(100, 20);
        fill(*l, ts->tiles[3]);
        l->draw(c.viewX, c.viewY);
        const int count = (c.endCol - c.firstCol) * (c.endRow - c.firstRow);
        EXPECT_EQ(l->drawnTiles(), count);
        auto p = placed(*l);
        ASSERT_EQ(p.size(), static_cast<std::size_t>(count));
        // Row by row, left to right, from the window's first cell.
        EXPECT_EQ(p.front(), std::make_pair(c.firstCol * 16 * c.scale, c.firstRow * 16 * c.scale));
        // Positions are in the layer's own scaled pixels, with no view offset taken off: in the
        // first case the last tile is at (21 * 16, 16 * 16) = (336, 256).
        EXPECT_EQ(p.back(), std::make_pair((c.endCol - 1) * 16 * c.scale, (c.endRow - 1) * 16 * c.scale));
        // All plain tiles of one tileset share one tile map over its sheet.
        ASSERT_EQ(l->tilemapOrder.size(), 1u);
        EXPECT_EQ(l->tilemapOrder[0]->get_tileset(), ts->flTileset);
        EXPECT_EQ(l->tilemapOrder[0]->tiles()[0]->id, ts->sheetMap[3]);
        // The clip spans the full 1600-pixel scene width, not the 320-pixel screen.
        EXPECT_EQ(l->tilemapOrder[0]->clipWidth(), 1600 * c.scale);
        EXPECT_EQ(l->get_numChildren(), 1);
    }
}

TEST_F(TileLayerTest, RedrawReplacesTheWindowAndEmptyLayersDrawNothing) {
    auto ts = loadedTileset();
    auto l = layer(100, 20);
    l->draw(0, 0);
    EXPECT_EQ(l->redraws(), 0);  // no tile was ever set
    l->setTileAt(0, 0, ts->tiles[0]);
    EXPECT_FALSE(l->noTiles);
    l->setTileAt(0, 0, nullptr);
    EXPECT_FALSE(l->noTiles);  // setting null never brings it back
    l->setTileAt(5, 30, ts->tiles[1]);
    l->draw(0, 0);
    EXPECT_EQ(l->drawnTiles(), 0);  // (5, 30) is off screen
    // 400 / 16 = 25, so the window covers columns 25 to 46 and takes in column 30; the tile lands
    // at 30 * 16 = 480, 5 * 16 = 80.
    l->draw(400, 0);
    EXPECT_EQ(placed(*l), (std::vector<std::pair<double, double>>{{480, 80}}));
    l->draw(400, 0);
    EXPECT_EQ(placed(*l).size(), 1u);  // not added twice
    l->clear();
    EXPECT_TRUE(l->noTiles);
    EXPECT_TRUE(placed(*l).empty());
    EXPECT_FALSE(l->getTileAt(5, 30));
    l->setTileAt(1, 1, ts->tiles[0]);
    l->draw(0, 0);
    // A layer without tiles leaves its tile maps as they were.
    l->noTiles = true;
    // A real redraw from column 25 would have dropped the tile in column 1, so its survival shows
    // that the flag stops draw before it empties the maps.
    l->draw(400, 0);
    EXPECT_EQ(placed(*l), (std::vector<std::pair<double, double>>{{16, 16}}));
}

TEST_F(TileLayerTest, CellsOutsideTheGridAreIgnored) {
    auto ts = loadedTileset();
    auto l = layer(4, 3);
    // One step past each edge: valid rows are 0 to 2 and valid columns 0 to 3.
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 4}}) {
        l->setTileAt(r, c, ts->tiles[0]);
        EXPECT_FALSE(l->getTileAt(r, c));
    }
    // An ignored write must leave the flag alone, as the layer still holds nothing to draw.
    EXPECT_TRUE(l->noTiles);
    l->setTileAt(2, 3, ts->tiles[2]);
    EXPECT_EQ(l->getTileAt(2, 3), ts->tiles[2]);
    EXPECT_EQ(l->rows.size(), 3u);
    EXPECT_EQ(l->rows[0].size(), 4u);
}

TEST_F(TileLayerTest, AutotilePatternsFromTheNeighbours) {
    // With a format in which every pattern is its own index, the stored
    // index is the neighbour pattern itself.
    using A = com::tessary::models::scene::Autotile;
    auto ts = plainTileset(4, 2, 2, 16, 0);
    auto format = patternFormat();
    auto t = std::make_shared<Tile>(0, -1, "", 0, std::vector<int>{0}, format, nullptr, ts);
    // Shares the format but has another ID, which separates matching by tile from matching by
    // format.
    auto other = std::make_shared<Tile>(1, -1, "", 0, std::vector<int>{0}, format, nullptr, ts);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        int row, col, pattern;
    };
    // A set bit means that the neighbour there breaks the autotile. Cells beyond the layer do not,
    // so at its top-left corner the right, lower-right and lower bits remain, 196; the block's
    // top-left cell has those three neighbours filled and gets the other five bits, 255 - 196 =
    // 59.
    const int lone = 255, corner = A::SIDE_R | A::CORNER_BR | A::SIDE_B,
              blockCorner = A::CORNER_TL | A::CORNER_TR | A::CORNER_BL | A::SIDE_L | A::SIDE_T;
    const std::vector<Case> cases = {
        {"lone tile", {{3, 3}}, 3, 3, lone},
        {"top-left of the layer", {{0, 0}}, 0, 0, corner},
        {"centre of a 3x3 block", {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}, 3, 3, 0},
        {"corner of a 3x3 block", {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}, 2, 2, blockCorner},
        {"bottom-right of the layer", {{6, 7}}, 6, 7, A::CORNER_TL | A::SIDE_T | A::SIDE_L},
    };
    EXPECT_EQ(blockCorner, 59);
    EXPECT_EQ(corner, 196);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = layer(8, 7);
        for (auto [r, col] : c.cells) l->setTileAt(r, col, t);
        EXPECT_EQ(l->autotileData[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)], c.pattern);
    }
    EXPECT_EQ(format->defaultAnimationIndex, lone);

    // A different tile breaks the autotile like an empty cell.
    auto l = layer(8, 7);
    l->setTileAt(3, 3, t);
    l->setTileAt(3, 4, other);
    EXPECT_EQ(l->autotileData[3][3], lone);
    l->setTileAt(3, 4, t);
    EXPECT_EQ(l->autotileData[3][3], lone & ~A::SIDE_R);
    EXPECT_EQ(l->autotileData[3][4], lone & ~A::SIDE_L);
    // Removing an autotile refreshes its neighbours.
    l->setTileAt(3, 4, nullptr);
    EXPECT_EQ(l->autotileData[3][3], lone);
    EXPECT_EQ(l->autotileData[3][4], 0);
    // An ordinary tile placed next to an autotile does not refresh it.
    auto plain = std::make_shared<Tile>(2, -1, "", 0, std::vector<int>{0}, nullptr, nullptr, ts);
    l->setTileAt(3, 4, t, false);
    EXPECT_EQ(l->autotileData[3][3], lone);  // set without update: neighbours unchanged
    // The cell's own pattern is not worked out either; it keeps the 0 left by the removal above.
    EXPECT_EQ(l->autotileData[3][4], 0);
    l->setTileAt(2, 3, plain);
    // The right neighbour is t by now, so a refresh would have cleared SIDE_R; the unchanged 255
    // shows that none happened.
    EXPECT_EQ(l->autotileData[3][3], lone);
}

TEST_F(TileLayerTest, AutotilesDrawTheirVariantAtTheAutotilesFrame) {
    std::vector<CornersPtr> corners(256, std::make_shared<Corners>(fw::Point(0, 0), fw::Point(1, 0),
                                                                   fw::Point(0, 1), fw::Point(1, 1)));
    // Corner sets are told apart by object, not by their points: the other 255 entries share one
    // pointer, and this equal copy makes a second variant.
    corners[0] = std::make_shared<Corners>(*corners[1]);
    auto format = std::make_shared<AutotileFormat>("two", 5, 1, 1, corners);  // pattern 0 -> 0, others -> 1
    auto ts = loadedTileset();
    auto t = std::make_shared<Tile>(9, -1, "", 0, std::vector<int>{100, 100}, format, nullptr, ts);
    auto strips = t->createAutotileAnimations(sheet(32, 16), *format);
    ASSERT_EQ(strips.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) t->autotiles[i]->loadAnimationPixels(strips[i]);
    auto l = layer(10, 10);
    l->setTileAt(4, 4, t);
    // The frame is set on the autotile, not on the variant that is drawn. A lone tile has pattern
    // 255, which this format maps to variant 1, so the layer takes that variant's image and the
    // autotile's frame.
    t->currFrame = 1;
    l->draw(0, 0);
    ASSERT_EQ(l->tilemapOrder.size(), 1u);
    EXPECT_EQ(l->tilemapOrder[0]->get_tileset(), t->autotiles[1]->data);
    EXPECT_EQ(l->tilemapOrder[0]->tiles()[0]->id, 1);
    // A stored index the format does not have is skipped, traced once.
    l->autotileData[4][4] = 7;
    rt::TraceCapture capture;
    l->draw(0, 0);
    l->draw(0, 0);
    EXPECT_EQ(l->drawnTiles(), 0);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(TileLayerTest, UndrawableCellsDrawNothingAndAreTracedOnce) {
    auto l = layer(10, 10);
    // Nothing holds the tileset once the lambda returns, while the returned tile lives on.
    auto orphan = [&] {
        auto gone = loadedTileset(77);
        return gone->tiles[0];
    }();  // its tileset is gone
    auto unloaded = plainTileset(5, 2, 2, 16, 1);  // graphics never loaded
    auto noSheet = plainTileset(6, 2, 2, 16, 1);
    noSheet->graphicsLoaded = true;  // loaded, but its sheet was missing
    auto ok = loadedTileset(8);
    auto late = std::make_shared<Tile>(3, -1, "", 0, std::vector<int>{0}, nullptr, nullptr, ok);  // not on the sheet
    auto animatedNoFrame = std::make_shared<Tile>(1, -1, "", 0, std::vector<int>{100, 100}, nullptr, nullptr, ok);
    animatedNoFrame->loadAnimationPixels(sheet(32, 16));
    // The strip has two 16-pixel frames, so frame 5 lies beyond it.
    animatedNoFrame->currFrame = 5;
    l->setTileAt(0, 0, orphan);
    l->setTileAt(0, 1, unloaded->tiles[0]);
    l->setTileAt(0, 2, noSheet->tiles[0]);
    // Takes away the entry made for the tileset's own tile 3, so that late has no place on the
    // sheet.
    ok->sheetMap.erase(3);
    l->setTileAt(0, 3, late);
    l->setTileAt(0, 4, animatedNoFrame);
    l->setTileAt(0, 5, ok->tiles[2]);
    rt::TraceCapture capture;
    for (int i = 0; i < 3; ++i) l->draw(0, 0);
    EXPECT_EQ(l->drawnTiles(), 1);  // only the good cell
    // Five bad cells give four lines over three draws: the tileset whose graphics were never
    // loaded is passed over without a trace.
    EXPECT_EQ(capture.lines().size(), 4u);  // orphan, no sheet, not on sheet, no frame
}

TEST_F(TileLayerTest, SourceKeysAreUniqueAndDoNotOverflow) {
    using P = std::pair<int, int>;
    // Pairs that meet under tileset * 1000000 + tile, or overflow it.
    for (auto [a, b] : {std::pair{P{1, 1000000}, P{2, 0}}, {P{2147, 483647}, P{2147, 483648}},
                        {P{5000000, 1}, P{5000000, 2}}, {P{-1, 3}, P{0, 3}}, {P{2147483647, 2147483647}, P{0, -1}}})
        EXPECT_NE(TileLayer::sourceKey(a.first, a.second), TileLayer::sourceKey(b.first, b.second));
    // A tileset with a large ID draws and caches its source.
    auto ts = loadedTileset(2000000000);
    auto l = layer(4, 4);
    l->setTileAt(1, 1, ts->tiles[2]);
    l->draw(0, 0);
    EXPECT_EQ(l->drawnTiles(), 1);
    auto& cache = TileLayer::cacheSource();
    ASSERT_EQ(cache.count(TileLayer::sourceKey(2000000000, 2)), 1u);
    // Tile 2 is column 0, row 1 of the sheet. With a one-pixel border around each picture that
    // gives x = 0 * 18 + 1 = 1 and y = 1 * 18 + 1 = 19.
    EXPECT_EQ(cache.at(TileLayer::sourceKey(2000000000, 2)).x, 1);
    EXPECT_EQ(cache.at(TileLayer::sourceKey(2000000000, 2)).y, 19);
}

TEST_F(TileLayerTest, AnimatedTilesDrawTheirCurrentFrameAndTakeTheNewSource) {
    auto ts = loadedTileset();
    auto t = std::make_shared<Tile>(1, -1, "", 1, std::vector<int>{100, 100, 100}, nullptr, nullptr, ts);
    t->loadAnimationPixels(sheet(48, 16));
    // Loading a strip leaves a tile at its last frame, so it is put back to the first before
    // drawing.
    t->currFrame = 0;
    auto l = layer(10, 10);
    l->setTileAt(2, 2, t);
    l->setTileAt(2, 3, ts->tiles[0]);
    l->draw(0, 0);
    // The animated tile has a tile map of its own after the sheet's.
    ASSERT_EQ(l->tilemapOrder.size(), 2u);
    EXPECT_EQ(l->tilemapOrder[0]->get_tileset(), t->data);
    EXPECT_EQ(l->tilemapOrder[1]->get_tileset(), ts->flTileset);
    t->update(101);
    ASSERT_TRUE(t->updateSource);
    // This draw spends the flag and replaces the cached rectangle. Frame 1 of the strip starts at
    // x = 16, as strips have no borders between frames.
    l->draw(0, 0);
    EXPECT_FALSE(t->updateSource);
    EXPECT_EQ(l->tilemapOrder[0]->tiles()[0]->id, 1);
    EXPECT_EQ(TileLayer::cacheSource().at(TileLayer::sourceKey(4, 1)).x, 16);
}

TEST_F(TileLayerTest, MountGridPutsTheGridOnAHiddenTerrainActor) {
    auto factory = std::make_shared<RecordingActorFactory>();
    EngineHarness harness(false);
    // The factory must be in place before start, which already asks it for the camera.
    harness.actors = factory;
    harness.start();
    factory->requests.clear();  // the scene's camera
    auto l = layer(10, 10);
    l->mountGrid();  // no grid: no actor
    EXPECT_TRUE(factory->requests.empty());
    auto grid = std::make_shared<FakeGrid>(160, 160, 16, 16);
    l->grid = grid;
    l->mountGrid();
    ASSERT_EQ(factory->requests.size(), 1u);
    const auto& s = factory->requests[0];
    EXPECT_EQ(s.ID, 100000000);
    EXPECT_EQ(s.groupID, 1);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.layerID, -1);
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.height, 160);
    EXPECT_TRUE(s.isStatic);
    EXPECT_FALSE(s.sensor);
    EXPECT_FALSE(s.kinematic);
    EXPECT_FALSE(s.canRotate);
    // Compares pointers: the actor's mask is the very grid set on the layer, not a copy.
    EXPECT_EQ(s.mask, grid);
    EXPECT_EQ(s.name, "Terrain");
    EXPECT_EQ(s.typeID, -1);
    EXPECT_FALSE(s.visible);
    EXPECT_TRUE(s.ignoreGravity);
    ASSERT_EQ(factory->groups.size(), 1u);
    EXPECT_EQ(factory->groups[0].first, 1);
    EXPECT_EQ(factory->groups[0].second->ID, 100000000);
}

TEST_F(TileLayerTest, ReloadingATilesetAsksEveryLayerToRedraw) {
    EngineHarness harness;
    auto ts = plainTileset(4, 2, 2, 16, 2);
    // Cleared first so that the reload alone can raise it. The tileset has no tile 99, and the
    // flag goes up all the same.
    harness.engine->tileUpdated = false;
    ts->reloadGraphics(99);
    EXPECT_TRUE(harness.engine->tileUpdated);
}

}  // namespace

}  // namespace tile_layer_test
