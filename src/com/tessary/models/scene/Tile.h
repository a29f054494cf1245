#pragma once
// One tile definition of a tileset: picture, collision shape, metadata,
// frame durations and, for an autotile, its format and variants. Animated
// tiles and autotile variants keep a strip of their frames of their own;
// plain tiles draw from the tileset's sheet.

#include "com/tessary/engine/AnimatedTile.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Tileset.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models::scene {

class AutotileFormat;
class Corners;
class Tileset;

class Tile : public rt::Object, public engine::AnimatedTile {
public:
    Tile() = default;
    // Loads the graphics at once when the tileset's atlas is active.
    Tile(int tileID, int collisionID, std::string metadata, int frameIndex, std::vector<int> durations,
         std::shared_ptr<AutotileFormat> autotileFormat, std::shared_ptr<std::map<int, int>> autotileMergeSet,
         const std::shared_ptr<Tileset>& parent);

    bool isAnimated() const { return durations.size() > 1; }
    bool isAutotile() const { return !autotiles.empty(); }

    // The tile image (strip or autotile source); only animated tiles and
    // autotiles have one.
    void loadGraphics();
    void unloadGraphics();
    // Takes the strip as `pixels` and cuts one rectangle per frame.
    void loadAnimationPixels(const fw::BitmapDataPtr& image);
    // One strip per animation index of the format; none without an image
    // or for a format that cannot compose every index.
    std::vector<fw::BitmapDataPtr> createAutotileAnimations(const fw::BitmapDataPtr& image, const AutotileFormat& format) const;
    // The current frame in the strip; sizes at scale 1.
    fw::RectanglePtr getSource(int tileWidth, int tileHeight) const;
    // The quarter-tile piece of a source frame at `x` for a corner point
    // counted in half tiles.
    static fw::Rectangle sourceRect(int x, double cornerX, double cornerY, int halfWidth, int halfHeight);

    // Elapsed milliseconds. Advances at most one frame a call.
    void update(double elapsedTime) override;

    // "tileset-<set>-<tile>.png" under the current asset scale.
    std::string imagePath() const;
    std::shared_ptr<Tileset> tileset() const { return parent.lock(); }

    bool get_updateSource() const { return updateSource; }
    bool set_updateSource(bool v) { return updateSource = v; }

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
    fw::BitmapDataPtr pixels;
    // Milliseconds per frame.
    std::vector<int> durations;
    int currFrame = 0;
    // Milliseconds into the current frame.
    int currTime = 0;
    // Rectangle f is frame f of `pixels`.
    fw::TilesetPtr data;
};

using TilePtr = std::shared_ptr<Tile>;

}  // namespace com::tessary::models::scene
