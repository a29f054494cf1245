#pragma once
// Tileset records to tilesets with their tiles.

#include "com/tessary/io/AbstractReader.h"

#include <memory>

namespace com::tessary::io::tdx::scene {
class TdxTile;
}
namespace com::tessary::models::scene {
class Tile;
class Tileset;
}

namespace com::tessary::io {

class TilesetReader : public AbstractReader {
public:
    // Tile IDs at or above this are refused: the list is indexed by ID.
    static constexpr int MAX_TILE_ID = 1 << 20;

    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;
    std::shared_ptr<models::scene::Tile> readTile(tdx::scene::TdxTile& t,
                                                  const std::shared_ptr<models::scene::Tileset>& tileset);
};

}  // namespace com::tessary::io
