#pragma once
// A grid of solid and clear tile cells, the collision mask of a tile layer
// in simple physics. Tests against boxes visit only the cells under the box.
// A grid counts as lying at the scene origin when tested against a hitbox.

#include "com/tessary/engine/CollisionGrid.h"
#include "com/tessary/models/collision/Hitbox.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
struct EmptyInstance;
}

namespace com::tessary::models::collision {

class Pixelmask;

class Grid : public Hitbox, public engine::CollisionGrid {
public:
    static constexpr const char* CLASS_NAME = "com.tessary.models.collision.Grid";

    // Sizes in pixels; throws "Illegal Grid, sizes cannot be 0." when one is 0.
    Grid(int width, int height, int tileWidth, int tileHeight, int x = 0, int y = 0);
    // Made by name before its fields are written: no cells.
    explicit Grid(rt::EmptyInstance);

    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;
    // Always false, with a trace.
    bool collidePixelmask(Pixelmask& other);

    // Cells by index, or by pixel position while usePositions is on. Cells
    // outside the grid are ignored and read false.
    void setTile(int column, int row, bool solid) override;
    void clearTile(int column = 0, int row = 0) { setTile(column, row, false); }
    bool getTile(int column, int row) const override;
    bool checkTile(int column, int row) const;
    void setRect(int column = 0, int row = 0, int width = 1, int height = 1, bool solid = true);
    void clearRect(int column = 0, int row = 0, int width = 1, int height = 1) { setRect(column, row, width, height, false); }

    int gridWidth() const override { return _width; }
    int gridHeight() const override { return _height; }
    int get_tileWidth() const { return static_cast<int>(_tile->width); }
    int get_tileHeight() const { return static_cast<int>(_tile->height); }

    // The axis with its smaller coordinate first.
    void squareProjection(const fw::Point& axis, fw::Point& point) const;

    bool usePositions = false;
    int columns = 0;
    int rows = 0;
    // data[row][column]; rows grow as cells are set.
    std::vector<std::vector<std::uint8_t>> data;
    fw::RectanglePtr _tile;
    // The shared scratch objects, overwritten by every test.
    fw::RectanglePtr _rect;
    fw::PointPtr _point;
    fw::PointPtr _point2;

private:
    // What every grid has: its class, table entries and scratch objects.
    void setUp();
    // The first solid cell under the box (in grid pixels), found row by row.
    bool findSolid(double x, double y, double width, double height, int& column, int& row) const;
};

using GridPtr = std::shared_ptr<Grid>;

}  // namespace com::tessary::models::collision
