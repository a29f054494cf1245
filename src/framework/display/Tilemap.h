#pragma once
// Tiles of one tileset drawn in insertion order (later over earlier) and
// cut to (0, 0, width, height). Its width and height are that clip size,
// not a scale.

#include "framework/display/DisplayObject.h"
#include "framework/display/Tile.h"
#include "framework/display/Tileset.h"

#include <vector>

namespace fw {

class Tilemap;
using TilemapPtr = std::shared_ptr<Tilemap>;

class Tilemap : public DisplayObject {
public:
    Tilemap(int width, int height, TilesetPtr tileset = nullptr, bool smoothing = true);
    // By-name construction: smoothing defaults to true.
    Tilemap(const rt::Dynamic& width, const rt::Dynamic& height, const rt::Dynamic& tileset, const rt::Dynamic& smoothing);

    TilePtr addTile(const TilePtr& tile);
    TilePtr addTileAt(const TilePtr& tile, int index);
    // Appends tiles the map does not hold yet, without searching for them:
    // a redraw of many tiles stays linear.
    void appendTiles(const std::vector<TilePtr>& tiles);
    TilePtr removeTile(const TilePtr& tile);
    TilePtr removeTileAt(int index);
    void removeTiles(int begin = 0, int end = 0x7fffffff);
    TilePtr getTileAt(int index) const;
    int getTileIndex(const TilePtr& tile) const;
    int get_numTiles() const { return static_cast<int>(tiles_.size()); }
    const std::vector<TilePtr>& tiles() const { return tiles_; }

    TilesetPtr get_tileset() const { return tileset_; }
    TilesetPtr set_tileset(TilesetPtr t) { return tileset_ = std::move(t); }
    bool get_smoothing() const { return smoothing_; }
    bool set_smoothing(bool v) { return smoothing_ = v; }

    double get_width() override { return clipWidth_ * std::abs(get_scaleX()); }
    double set_width(double v) override;
    double get_height() override { return clipHeight_ * std::abs(get_scaleY()); }
    void sizeInParent(double& width, double& height) override {
        width = get_width();
        height = get_height();
    }
    double set_height(double v) override;
    double clipWidth() const { return clipWidth_; }
    double clipHeight() const { return clipHeight_; }

    void localBounds(Bounds& out, bool withStrokes) override;

private:
    double clipWidth_, clipHeight_;
    TilesetPtr tileset_;
    bool smoothing_;
    std::vector<TilePtr> tiles_;
};

}  // namespace fw
