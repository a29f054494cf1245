/*
 * Edits an ordered list of shared tiles and reports the map's extent. The position in the list is
 * the drawing order, so inserting, moving and removing tiles also changes what covers what.
 * Lookups compare pointers, not tile contents, and search from the front. The extent comes from
 * the clip size alone and does not depend on the tiles.
 */
#include "framework/display/Tilemap.h"

#include "runtime/ClassBuilder.h"

#include <algorithm>

namespace fw {

Tilemap::Tilemap(int width, int height, TilesetPtr tileset, bool smoothing)
    : clipWidth_(width), clipHeight_(height), tileset_(std::move(tileset)), smoothing_(smoothing) {}

Tilemap::Tilemap(const rt::Dynamic& width, const rt::Dynamic& height, const rt::Dynamic& tileset, const rt::Dynamic& smoothing)
    : Tilemap(width.toInt(), height.toInt(), tileset.as<Tileset>(), smoothing.isNull() ? true : smoothing.toBool()) {}

TilePtr Tilemap::addTile(const TilePtr& tile) { return addTileAt(tile, get_numTiles()); }

// A tile already in the map is moved, not doubled. It is taken out first, so index counts in the
// shortened list: with A, B, C, adding A at 2 gives B, C, A.
TilePtr Tilemap::addTileAt(const TilePtr& tile, int index) {
    if (!tile) return nullptr;
    auto it = std::find(tiles_.begin(), tiles_.end(), tile);
    if (it != tiles_.end()) tiles_.erase(it);
    // Must follow the erase: addTile passes the old count, which is one too high when the tile was
    // already held.
    index = std::clamp(index, 0, get_numTiles());
    tiles_.insert(tiles_.begin() + index, tile);
    return tile;
}

void Tilemap::appendTiles(const std::vector<TilePtr>& tiles) {
    // A tile passed twice would be held twice, and removeTile would then take out only the first.
    for (const auto& t : tiles)
        if (t) tiles_.push_back(t);
}

TilePtr Tilemap::removeTile(const TilePtr& tile) {
    auto it = std::find(tiles_.begin(), tiles_.end(), tile);
    if (it == tiles_.end()) return nullptr;
    tiles_.erase(it);
    return tile;
}

TilePtr Tilemap::removeTileAt(int index) {
    if (index < 0 || index >= get_numTiles()) return nullptr;
    TilePtr t = tiles_[static_cast<std::size_t>(index)];
    tiles_.erase(tiles_.begin() + index);
    return t;
}

// Both ends are inclusive: removeTiles(1, 3) on five tiles leaves the first and the last.
void Tilemap::removeTiles(int begin, int end) {
    begin = std::max(begin, 0);
    // Bringing the default end down to the last index also keeps end + 1 below from overflowing.
    // An empty map gives -1 and returns.
    end = std::min(end, get_numTiles() - 1);
    if (end < begin) return;
    tiles_.erase(tiles_.begin() + begin, tiles_.begin() + end + 1);
}

TilePtr Tilemap::getTileAt(int index) const { return index >= 0 && index < get_numTiles() ? tiles_[static_cast<std::size_t>(index)] : nullptr; }

int Tilemap::getTileIndex(const TilePtr& tile) const {
    auto it = std::find(tiles_.begin(), tiles_.end(), tile);
    return it == tiles_.end() ? -1 : static_cast<int>(it - tiles_.begin());
}

// Stores the clip width and leaves scaleX alone.
double Tilemap::set_width(double v) { return clipWidth_ = v; }
double Tilemap::set_height(double v) { return clipHeight_ = v; }

void Tilemap::localBounds(Bounds& out, bool) {
    // Without an area nothing is added, so an empty map does not pull the point (0, 0) into the
    // bounds.
    if (clipWidth_ <= 0 || clipHeight_ <= 0) return;
    out.add(0, 0);
    out.add(clipWidth_, clipHeight_);
}

static const bool registered = rt::ClassBuilder<Tilemap>("openfl.display.Tilemap", "openfl.display.DisplayObject")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .method<&Tilemap::addTile>("addTile")
                                   .method<&Tilemap::addTileAt>("addTileAt")
                                   .method<&Tilemap::removeTile>("removeTile")
                                   .method<&Tilemap::removeTileAt>("removeTileAt")
                                   .method<&Tilemap::getTileAt>("getTileAt")
                                   .method<&Tilemap::getTileIndex>("getTileIndex")
                                   .method<&Tilemap::get_numTiles>("get_numTiles")
                                   .method<&Tilemap::get_tileset>("get_tileset")
                                   .method<&Tilemap::set_tileset>("set_tileset")
                                   .method<&Tilemap::get_smoothing>("get_smoothing")
                                   .method<&Tilemap::set_smoothing>("set_smoothing")
                                   .done();

}  // namespace fw
