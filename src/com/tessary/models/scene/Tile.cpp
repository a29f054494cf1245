#include "com/tessary/models/scene/Tile.h"

#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Tileset.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

Tile::Tile(int tileID, int collisionID, std::string metadata, int frameIndex, std::vector<int> durations,
           std::shared_ptr<AutotileFormat> autotileFormat, std::shared_ptr<std::map<int, int>> autotileMergeSet,
           const std::shared_ptr<Tileset>& parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(parent),
      autotileFormat(std::move(autotileFormat)),
      autotileMergeSet(std::move(autotileMergeSet)),
      durations(std::move(durations)) {}

namespace {
const bool registered = rt::ClassBuilder<Tile>("com.tessary.models.scene.Tile")
                            .field<&Tile::tileID>("tileID")
                            .field<&Tile::collisionID>("collisionID")
                            .field<&Tile::metadata>("metadata")
                            .field<&Tile::frameIndex>("frameIndex")
                            .field<&Tile::currFrame>("currFrame")
                            .field<&Tile::currTime>("currTime")
                            .field<&Tile::updateSource>("updateSource")
                            .done();
}

}  // namespace com::tessary::models::scene
