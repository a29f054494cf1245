#pragma once
// The tile grid of one scene layer, addressed (row, column) from the
// top-left: references to shared tile definitions, the animation index of
// every autotile cell, and an optional collision grid for simple physics.
// Drawing fills framework tile maps (one per drawing tile set) with the
// tiles of the visible window only; the owner calls draw() only when the
// view crossed a tile or a tile changed, so an idle layer costs nothing.

#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace com::tessary::engine {
class CollisionGrid;
class SceneModel;
}  // namespace com::tessary::engine

namespace com::tessary::models::scene {

class Tile;

class TileLayer : public fw::Sprite {
public:
    // The terrain actor's ID and group.
    static constexpr int TERRAIN_ACTOR_ID = 100000000;
    static constexpr int TERRAIN_GROUP = 1;

    struct NeighbourOffset {
        int flag;
        int dx, dy;
    };
    // Autotile flag -> (column, row) offset of that neighbour.
    static const NeighbourOffset autotileFlagPointMap[8];

    // Tileset ID and tile ID in one key: unique for every pair of 32-bit IDs.
    static std::int64_t sourceKey(int tilesetID, int tileID) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(tilesetID)) << 32 |
                                         static_cast<std::uint32_t>(tileID));
    }
    // The last source rectangle of each tile drawn, shared by all layers.
    static std::unordered_map<std::int64_t, fw::Rectangle>& cacheSource();
    // Whole-game reload.
    static void resetStatics();

    // The scene is observed, not owned: it owns its layers.
    TileLayer(int layerID, int zOrder, const std::shared_ptr<engine::SceneModel>& scene, int numCols, int numRows);

    void clear();
    // Null outside the grid.
    std::shared_ptr<Tile> getTileAt(int row, int col) const;
    // Ignored outside the grid. With updateAutotile, placing, replacing or
    // removing an autotile refreshes the 3 by 3 block around the cell.
    void setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotile = true);
    // The tile map for a drawing tile set, made and stacked on first use.
    fw::TilemapPtr getTilemap(const fw::TilesetPtr& tileset);
    // The view's offset in scaled pixels.
    void draw(int viewX, int viewY);
    void updateAutotile(int row, int col);
    void updateAutotilesNear(int row, int col);
    // In simple physics: the collision grid on a hidden terrain actor.
    void mountGrid();
    // The owning layer places the sprite.
    void setPosition(double, double) {}
    void updateScale();

    // Framework tiles added by the last draw.
    int drawnTiles() const { return drawnTiles_; }
    // Number of draws that filled the tile maps.
    int redraws() const { return redraws_; }

    int layerID = 0;
    int zOrder = 0;
    // rows[row][col]; null for an empty cell.
    std::vector<std::vector<std::shared_ptr<Tile>>> rows;
    std::vector<std::vector<int>> autotileData;
    std::shared_ptr<engine::CollisionGrid> grid;
    std::weak_ptr<engine::SceneModel> scene;
    int numRows = 0;
    int numCols = 0;
    // Keyed by the drawing tile set's identity; the tile map holds the set.
    std::unordered_map<const fw::Tileset*, fw::TilemapPtr> tilemaps;
    // In order of first use.
    std::vector<fw::TilemapPtr> tilemapOrder;
    // No tile was put into the grid since the last clear.
    bool noTiles = true;

private:
    bool inside(int row, int col) const { return row >= 0 && row < numRows && col >= 0 && col < numCols; }
    void emptyTilemaps();
    // Traces a cell that cannot be drawn, once per tile and cause.
    void traceUndrawable(const Tile& tile, int cause, const char* why);
    fw::TilePtr nextDrawingTile(int id, double x, double y);
    // The tiles of one draw, gathered per tile map (same order as
    // tilemapOrder) and handed over at the end.
    std::vector<fw::TilePtr>& pendingFor(const fw::TilesetPtr& tileset);

    // Source key -> causes already traced.
    std::unordered_map<std::int64_t, unsigned> traced_;
    // Framework tiles reused from draw to draw.
    std::vector<fw::TilePtr> pool_;
    std::size_t poolUsed_ = 0;
    std::vector<std::vector<fw::TilePtr>> pending_;
    const fw::Tileset* lastSet_ = nullptr;
    std::size_t lastSlot_ = 0;
    int drawnTiles_ = 0;
    int redraws_ = 0;
};

using TileLayerPtr = std::shared_ptr<TileLayer>;

}  // namespace com::tessary::models::scene
