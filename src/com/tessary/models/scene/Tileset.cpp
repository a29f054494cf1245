#include "com/tessary/models/scene/Tileset.h"

#include "com/tessary/models/scene/Tile.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

Tileset::Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth,
                 int tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID),
      framesAcross(framesAcross),
      framesDown(framesDown),
      tileWidth(tileWidth),
      tileHeight(tileHeight),
      tiles(std::move(tiles)),
      readableImages(readableImages) {}

namespace {
const bool registered = rt::ClassBuilder<Tileset>("com.tessary.models.scene.Tileset", "com.tessary.models.Resource")
                            .field<&Tileset::framesAcross>("framesAcross")
                            .field<&Tileset::framesDown>("framesDown")
                            .field<&Tileset::tileWidth>("tileWidth")
                            .field<&Tileset::tileHeight>("tileHeight")
                            .field<&Tileset::readableImages>("readableImages")
                            .field<&Tileset::graphicsLoaded>("graphicsLoaded")
                            .done();
}

}  // namespace com::tessary::models::scene
