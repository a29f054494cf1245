#pragma once
// A tileset resource: one sheet of equally sized tile pictures and the
// definition of every tile, indexed by tile ID. While its graphics are
// loaded it holds the sheet and a drawing tile set over a converted copy in
// which every picture has a one-pixel border of its own edge pixels, so
// that smoothed drawing never samples a neighbouring picture.

#include "com/tessary/models/Resource.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Tileset.h"
#include "framework/geom/Rectangle.h"

#include <map>
#include <vector>

namespace com::tessary::models::scene {

class Tile;

class Tileset : public Resource {
public:
    Tileset() = default;
    Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth, int tileHeight,
            bool readableImages, std::vector<std::shared_ptr<Tile>> tiles);

    void loadGraphics() override;
    void unloadGraphics() override;
    // -1: the whole tileset; else that one tile. Either way the tile layers
    // redraw at the next frame.
    void reloadGraphics(int tileID) override;

    // Rebuilds flTileset and sheetMap from `pixels`.
    void setupFLTileset();
    // The sheet with a border around every picture; null for a tileset
    // without a usable tile size.
    fw::BitmapDataPtr convertPixels(const fw::BitmapData& image) const;
    // Where the tile's picture lies on the converted sheet; sizes at scale 1.
    // A tile the set lacks gives the rectangle at (0, 0).
    fw::Rectangle getImageSourceForTile(int tileID, int tileWidth, int tileHeight) const;

    // "tileset-<ID>.png" under the current asset scale.
    std::string imagePath() const;
    std::shared_ptr<Tile> getTile(int tileID) const;

    int framesAcross = 0;
    int framesDown = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // By tile ID; IDs no tile uses hold null.
    std::vector<std::shared_ptr<Tile>> tiles;
    bool readableImages = false;
    // The sheet as loaded; null while graphics are not loaded.
    fw::BitmapDataPtr pixels;
    bool graphicsLoaded = false;
    fw::TilesetPtr flTileset;
    // Tile ID -> rectangle of its picture in flTileset.
    std::map<int, int> sheetMap;
};

using TilesetPtr = std::shared_ptr<Tileset>;

}  // namespace com::tessary::models::scene
