#pragma once
// One tile definition of a tileset: picture, collision shape, metadata,
// frame durations and, for an autotile, its format and variants.

#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class AutotileFormat;
class Tileset;

class Tile : public rt::Object {
public:
    Tile() = default;
    Tile(int tileID, int collisionID, std::string metadata, int frameIndex, std::vector<int> durations,
         std::shared_ptr<AutotileFormat> autotileFormat, std::shared_ptr<std::map<int, int>> autotileMergeSet,
         const std::shared_ptr<Tileset>& parent);

    int tileID = 0;
    // -1 for none.
    int collisionID = -1;
    std::string metadata;
    int frameIndex = 0;
    // The tileset owns its tiles; this is an observer.
    std::weak_ptr<Tileset> parent;
    std::shared_ptr<AutotileFormat> autotileFormat;
    // One variant per animation index of the format; empty for an ordinary tile.
    std::vector<std::shared_ptr<Tile>> autotiles;
    std::shared_ptr<std::map<int, int>> autotileMergeSet;
    // Milliseconds per frame.
    std::vector<int> durations;
    int currFrame = 0;
    int currTime = 0;
    bool updateSource = false;
};

using TilePtr = std::shared_ptr<Tile>;

}  // namespace com::tessary::models::scene
