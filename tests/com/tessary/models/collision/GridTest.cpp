/*
 * Checks a grid of solid cells as a collision shape, from storing cells to scanning them for hits.
 * The helpers give each shape an actor, and the scans work from the actors' positions and the
 * masks' offsets. A hit leaves the cell's bounds on the grid and the grid's group on the other
 * mask, so those results are read straight after the collide call. The later tests reach the same
 * grid through its CollisionGrid base, by class name and by field name.
 */
#include "com/tessary/models/collision/Grid.h"

#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/models/collision/Hitbox.h"
#include "com/tessary/models/collision/Mask.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "support/collision/MaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace grid_test {

namespace col = com::tessary::models::collision;
using testsupport::Box;
using testsupport::boxOf;

namespace {

// Supplies grids with square tiles and hitboxes already assigned to actors, since the collision
// tests need a parent on both sides.
class GridTest : public testsupport::MaskFixture {
protected:
    // A grid on the terrain actor at the origin.
    std::shared_ptr<col::Grid> grid(int width, int height, int tile) {
        auto g = std::make_shared<col::Grid>(width, height, tile, tile);
        g->assignTo(actorAt(0, 0, width, height, 1));
        return g;
    }
    std::shared_ptr<col::Hitbox> box(double x, double y, int w = 32, int h = 32) {
        auto b = std::make_shared<col::Hitbox>(w, h);
        b->assignTo(actorAt(x, y, w, h));
        return b;
    }
};

TEST_F(GridTest, SizesGiveCellsAndOutOfRangeCellsAreIgnored) {
    // Just whole tiles count: 100 / 32 gives 3 columns and 70 / 32 gives 2 rows. The leftover 4
    // and 6 pixels have no cells, although gridWidth still reports 100.
    auto g = grid(100, 70, 32);
    EXPECT_EQ(g->columns, 3);
    EXPECT_EQ(g->rows, 2);
    EXPECT_EQ(g->groupID, 1);
    EXPECT_EQ(g->get_tileWidth(), 32);
    EXPECT_EQ(g->gridWidth(), 100);
    // Columns run 0 to 2 and rows 0 to 1, so each write is one step outside. The loop below shows
    // that none of them landed in a real cell.
    g->setTile(3, 0, true);
    g->setTile(-1, 0, true);
    g->setTile(0, 2, true);
    EXPECT_FALSE(g->getTile(3, 0));
    EXPECT_FALSE(g->getTile(-1, 0));
    EXPECT_FALSE(g->getTile(0, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FALSE(g->getTile(c, r));
    // Rows grow only as far as a cell set in them.
    g->setTile(1, 1, true);
    // Row 1 now holds columns 0 and 1. Column 2 is inside the grid but past the stored row, and
    // must read as empty.
    EXPECT_EQ(g->data[1].size(), 2u);
    EXPECT_TRUE(g->getTile(1, 1));
    EXPECT_FALSE(g->getTile(2, 1));
    g->clearTile(1, 1);
    EXPECT_FALSE(g->getTile(1, 1));
}

TEST_F(GridTest, RectanglesAndPixelPositions) {
    auto g = grid(320, 320, 32);
    // The arguments are first column, first row, then a count of columns and rows: columns 1 to 3
    // of rows 2 and 3.
    g->setRect(1, 2, 3, 2, true);
    std::vector<std::pair<int, int>> solid;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (g->getTile(c, r)) solid.emplace_back(c, r);
    EXPECT_EQ(solid, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
    g->clearRect(1, 2, 3, 2);
    // From here the coordinates are pixels and are divided by the tile size, until the flag is
    // cleared again for reads by cell.
    g->usePositions = true;
    // Pixels: (70, 40) is cell (2, 1); a 64 x 40 rectangle is 2 x 1 cells.
    g->setTile(70, 40, true);
    EXPECT_TRUE(g->getTile(64, 32));
    // Position and size are divided separately: 100 / 32 is row 3 and 40 / 32 is 1 row. Pixels 128
    // to 139 lie in row 4, but that row stays empty.
    g->setRect(0, 100, 64, 40, true);
    g->usePositions = false;
    EXPECT_TRUE(g->getTile(2, 1));
    EXPECT_TRUE(g->getTile(0, 3));
    EXPECT_TRUE(g->getTile(1, 3));
    EXPECT_FALSE(g->getTile(2, 3));
    EXPECT_FALSE(g->getTile(0, 4));
}

TEST_F(GridTest, ScansOnlyTheCellsUnderTheBox) {
    struct Case {
        const char* name;
        double x, y;
        int solidColumn;
        bool hit;
    };
    // 32-pixel tiles; one solid cell in row 0 per case.
    const Case cases[] = {
        // The far edge minus 1: an edge on a boundary stays out of the next cell.
        {"rx 0 reaches column 0 only", 0, 0, 1, false},
        {"rx 0 on column 0", 0, 0, 0, true},
        // Toward zero: -10 / 32 is column 0, and so is (-10 + 31) / 32.
        {"rx -10 still column 0", -10, 0, 0, true},
        {"rx -10 not column 1", -10, 0, 1, false},
        {"rx 1 reaches column 1", 1, 0, 1, true},
        {"far left misses", -40, 0, 1, false},
        {"below the grid", 0, 64, 0, false},
    };
    // The 32-pixel box at x = 1 ends at pixel 32, which is column 1, while at x = 0 it ends at 31,
    // still column 0. At x = -40 its end, -9, rounds to column 0, so column 1 is missed. At y = 64
    // it starts in row 2, past the last row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = grid(96, 64, 32);
        g->setTile(c.solidColumn, 0, true);
        auto b = box(c.x, c.y);
        // Asked from both sides, because the answer must not depend on which mask starts the
        // check.
        EXPECT_EQ(b->collide(*g), c.hit);
        EXPECT_EQ(g->collide(*b), c.hit);
    }
}

TEST_F(GridTest, AHitRecordsTheCellAndTheGridsGroup) {
    auto g = grid(320, 320, 32);
    g->setTile(4, 2, true);
    g->setTile(5, 3, true);
    // With its offset of 10 the box spans x 130 to 169 and y 70 to 109, that is columns 4 to 5 and
    // rows 2 to 3. Both solid cells lie under it, so the recorded one shows the scan order.
    auto b = std::make_shared<col::Hitbox>(40, 40, 10, 0);
    b->assignTo(actorAt(120, 70));
    ASSERT_TRUE(b->collide(*g));
    // Rows first: (4, 2) before (5, 3).
    EXPECT_EQ(boxOf(*g->lastBounds), (Box{128, 64, 32, 32}));
    EXPECT_EQ(b->lastColID, 1);
    // The grid does not name the mask it hit.
    EXPECT_TRUE(g->lastCheckedMask.expired());
    // The hitbox's own offset counts, the grid's parent and offset do not.
    g->parentActor()->colX = 1000;
    g->_x = 500;
    EXPECT_TRUE(b->collide(*g));
    // The box now spans x 20 to 59, columns 0 and 1, which are empty.
    b->_x = -100;
    EXPECT_FALSE(b->collide(*g));
}

TEST_F(GridTest, AgainstABareMaskItMeasuresFromItsParent) {
    auto g = grid(320, 320, 32);
    g->setTile(1, 1, true);
    // A bare mask has no size of its own here, so the actor's 10 x 10 box at 40, 40 is used; it
    // falls in cell (1, 1).
    auto m = std::make_shared<col::Mask>();
    m->assignTo(actorAt(40, 40, 10, 10));
    EXPECT_TRUE(m->collide(*g));
    // Moving the grid's parent right by 32 leaves the mask at 40 - 32 = 8, in empty column 0.
    g->parentActor()->colX = 32;
    EXPECT_FALSE(m->collide(*g));
    // Relative position in the shared scratch rectangle.
    EXPECT_EQ(com::tessary::utils::Utils::rect->x, 8);
    // The grid's _rect is the shared object itself, not a copy, so later use of the scratch
    // rectangle overwrites this result.
    EXPECT_EQ(g->_rect, com::tessary::utils::Utils::rect);
}

TEST_F(GridTest, SquareProjectionPutsTheSmallerCoordinateFirst) {
    auto g = grid(32, 32, 32);
    fw::Point out;
    g->squareProjection(fw::Point(1, 5), out);
    EXPECT_EQ(testsupport::pointOf(out), (Box{1, 5}));
    g->squareProjection(fw::Point(5, 1), out);
    EXPECT_EQ(testsupport::pointOf(out), (Box{1, 5}));
}

TEST_F(GridTest, ServesTileLayersAsTheirCollisionGrid) {
    // 160 / 16 gives 10 columns and 96 / 16 gives 6 rows, so (9, 5) is the last cell and column 10
    // is outside.
    std::shared_ptr<com::tessary::engine::CollisionGrid> cells = std::make_shared<col::Grid>(160, 96, 16, 16);
    cells->setTile(9, 5, true);
    cells->setTile(10, 5, true);
    EXPECT_TRUE(cells->getTile(9, 5));
    EXPECT_FALSE(cells->getTile(10, 5));
    EXPECT_EQ(cells->gridHeight(), 96);
}

TEST(GridByName, MadeWithItsSizes) {
    // The arguments start with width, height, tile width and tile height, giving 3 columns and 64
    // / 32 = 2 rows of data.
    std::vector<rt::Dynamic> args{100, 64, 32, 32, 0, 0};
    auto g = rt::ClassRegistry::instance().createInstance("com.tessary.models.collision.Grid", args);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getFieldByName("columns").toInt(), 3);
    EXPECT_EQ(g->getFieldByName("tileHeight").toInt(), 32);
    EXPECT_EQ(g->getFieldByName("data").asArray()->length(), 2);
}

TEST_F(GridTest, RowsWrittenByNameMayBeFewerThanTheGridHas) {
    auto g = grid(64, 64, 32);
    // Replaces two rows with one while the grid keeps its size, so row 1 is valid by count but has
    // no storage. Reads, writes and scans must check the stored rows too.
    g->setFieldByName("data", rt::Array::of({rt::Dynamic(rt::Array::of({false, true}))}));
    EXPECT_TRUE(g->getTile(1, 0));
    EXPECT_FALSE(g->getTile(0, 1));
    g->setTile(0, 1, true);  // no such row: ignored
    EXPECT_FALSE(g->getTile(0, 1));
    // This box lies wholly over the absent row 1 and must find nothing. The next one covers column
    // 1 of row 0, which is solid.
    EXPECT_FALSE(box(0, 32)->collide(*g));
    EXPECT_TRUE(box(32, 0)->collide(*g));
}

}  // namespace

}  // namespace grid_test
