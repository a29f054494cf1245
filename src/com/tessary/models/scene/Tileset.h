#pragma once
// A tileset resource: one sheet of equally sized tile pictures and the
// definition of every tile, indexed by tile ID.

#include "com/tessary/models/Resource.h"

#include <map>
#include <vector>

namespace com::tessary::models::scene {

class Tile;

class Tileset : public Resource {
public:
    Tileset() = default;
    Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth, int tileHeight,
            bool readableImages, std::vector<std::shared_ptr<Tile>> tiles);

    int framesAcross = 0;
    int framesDown = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // By tile ID; IDs no tile uses hold null.
    std::vector<std::shared_ptr<Tile>> tiles;
    bool readableImages = false;
    bool graphicsLoaded = false;
    // Tile ID -> rectangle of its picture in the drawing tile set.
    std::map<int, int> sheetMap;
};

using TilesetPtr = std::shared_ptr<Tileset>;

}  // namespace com::tessary::models::scene
