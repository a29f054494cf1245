#pragma once
// One picture of a tile map: a tileset rectangle id at a position.

#include "runtime/Object.h"

#include <memory>

namespace fw {

class Tile;
using TilePtr = std::shared_ptr<Tile>;

class Tile : public rt::Object {
public:
    explicit Tile(int id = 0, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1, double rotation = 0)
        : id(id), x(x), y(y), scaleX(scaleX), scaleY(scaleY), rotation(rotation) {}
    // By-name construction: missing scales are 1.
    Tile(const rt::Dynamic& id, const rt::Dynamic& x, const rt::Dynamic& y, const rt::Dynamic& scaleX, const rt::Dynamic& scaleY,
         const rt::Dynamic& rotation);

    int id;
    double x, y;
    double scaleX, scaleY;
    // Degrees.
    double rotation;
    double alpha = 1;
    bool visible = true;
};

}  // namespace fw
