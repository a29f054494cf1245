#pragma once
// The scripts' tile functions: reading and changing the tiles of the
// scene's interactive layers, the colliders that changes add and take away
// (a hidden actor per tile in physics mode, the collision grid in simple
// physics), and the tile behind a collision. Script's statics of the same
// names forward here. Cells are (row, column) from the scene's top-left;
// positions are scene pixels.

#include <memory>
#include <string>

class b2Shape;

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::models::actor {
class Collision;
class CollisionPoint;
}  // namespace com::tessary::models::actor

namespace com::tessary::models::scene {
class Tile;
class TileLayer;
namespace layers {
class RegularLayer;
}
}  // namespace com::tessary::models::scene

namespace com::tessary::behavior {

class Script;

class ScriptTiles {
public:
    using LayerPtr = std::shared_ptr<models::scene::layers::RegularLayer>;
    using TilePtr = std::shared_ptr<models::scene::Tile>;

    ScriptTiles() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // A layer without tiles (a background, null) answers null, -1, "" or
    // false.
    static TilePtr getTileAt(int row, int col, const LayerPtr& layer);
    static int getTileIDAt(int row, int col, const LayerPtr& layer);
    static int getTileColIDAt(int row, int col, const LayerPtr& layer);
    static std::string getTileDataAt(int row, int col, const LayerPtr& layer);
    static int getTilesetIDAt(int row, int col, const LayerPtr& layer);
    static bool tileExistsAt(int row, int col, const LayerPtr& layer);
    // Without a layer: any interactive layer has a colliding tile there.
    static bool tileCollisionAt(int row, int col, const LayerPtr& layer = nullptr);
    static std::shared_ptr<models::scene::TileLayer> getTileLayerAt(const LayerPtr& layer);
    // The scene's tile size, pixels; 0 without a scene.
    static int getTileWidth();
    static int getTileHeight();
    // Axis 0: the column of pixel x; any other: the row of pixel y.
    static int getTilePosition(int axis, double value);
    // -1 unless the resource of that name is a tileset.
    static int getTilesetIDByName(const std::string& tilesetName);
    // The first colliding tile of the interactive layers at the contact.
    static TilePtr getTileForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                       const std::shared_ptr<models::actor::CollisionPoint>& point);
    static std::string getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                               const std::shared_ptr<models::actor::CollisionPoint>& point);

    // Tile `tileID` of tileset `tilesetID`; an ID past the set's tiles
    // clears the cell. A colliding tile gets its collider.
    static void setTileAt(int row, int col, const LayerPtr& layer, int tilesetID, int tileID);
    // Nothing for an empty cell.
    static void removeTileAt(int row, int col, const LayerPtr& layer);
    // The hidden, static "Terrain" actor of one tile at (x, y), width by
    // height pixels, filed in the engine's dynamic tiles.
    static void createDynamicTile(const std::shared_ptr<b2Shape>& shape, double x, double y, int layerID, double width,
                                  double height);
    // "ID-<x>-<y>-<layerID>".
    static std::string dynamicTileKey(double x, double y, int layerID);
};

}  // namespace com::tessary::behavior
