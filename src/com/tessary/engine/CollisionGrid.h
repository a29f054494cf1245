#pragma once
// The collision mask of a tile layer in simple physics as the tile layers
// and the scene loader see it: one solid-or-clear flag per tile cell.

namespace com::tessary::engine {

class CollisionGrid {
public:
    virtual ~CollisionGrid() = default;
    // Cells outside the grid are ignored.
    virtual void setTile(int column, int row, bool solid) = 0;
    // False outside the grid.
    virtual bool getTile(int column, int row) const = 0;
    // Pixels.
    virtual int gridWidth() const = 0;
    virtual int gridHeight() const = 0;
};

}  // namespace com::tessary::engine
