/*
 * Answers solidity queries from a sparse set: a cell is solid exactly when its column and row are
 * present.
 */
#pragma once
// A collision grid that keeps its solid cells in a set.

#include "com/tessary/engine/CollisionGrid.h"

#include <set>
#include <utility>

namespace testsupport {

class FakeGrid final : public com::tessary::engine::CollisionGrid {
public:
    // Tile sizes must not be zero. Division drops partial tiles: width 100 with tileWidth 32 gives
    // 3 columns.
    FakeGrid(int width, int height, int tileWidth, int tileHeight)
        : width_(width), height_(height), columns_(width / tileWidth), rows_(height / tileHeight) {}
    void setTile(int column, int row, bool solid) override {
        // Cells outside the grid are ignored, so they keep reading as not solid.
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
        if (solid) cells.insert({column, row});
        else cells.erase({column, row});
    }
    bool getTile(int column, int row) const override { return cells.count({column, row}) != 0; }
    int gridWidth() const override { return width_; }
    int gridHeight() const override { return height_; }

    std::set<std::pair<int, int>> cells;

private:
    int width_, height_, columns_, rows_;
};

}  // namespace testsupport
