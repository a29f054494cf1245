#pragma once
// One scene of the game: an entry with its ID and name for the whole run,
// whose content fields are filled from the scene's data file and tile-layer
// file each time the engine enters it, and emptied when it leaves.
//
// The readers are in SceneLoad.cpp (the files, layers, joints and atlases)
// and ScenePlacements.cpp (placed actors, regions, terrain, outlines).

#include "com/tessary/engine/SceneModel.h"
#include "runtime/Dynamic.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace tdx::io {
class ByteBuffer;
class TdxDynamicList;
class TdxIntList;
class TdxList;
}  // namespace tdx::io
namespace com::tessary::io::tdx::scene {
class TdxActorInstance;
}
namespace com::tessary::io::tdx::scene::physics {
class TdxRegion;
class TdxTerrainRegion;
}  // namespace com::tessary::io::tdx::scene::physics
namespace com::tessary::engine {
class CollisionGrid;
}
namespace com::tessary::utils {
class PolyDecompBayazit;
}

namespace com::tessary::models {

namespace scene {
class ActorInstance;
class RegionDef;
class TerrainDef;
class Tile;
class TileLayer;
}  // namespace scene
namespace physics {
class JointDefinition;
}

class Scene : public engine::SceneModel {
public:
    using RawLayers = rt::IntHashTable<std::shared_ptr<scene::TileLayer>>;

    // The largest tile grid a scene may have, in cells per layer: far above
    // any real scene (a 1024 x 1024 grid), low enough that a damaged size
    // cannot exhaust memory with one tile layer and grid per layer.
    static constexpr long long MAX_GRID_CELLS = 1 << 20;
    // The cells of all tile layers of a scene together (16 such grids), so
    // that a file of many layer records cannot exhaust memory either.
    static constexpr long long MAX_SCENE_CELLS = 1 << 24;

    Scene() = default;
    Scene(int ID, std::string name);

    int getID() const { return ID; }

    // Reads the scene's data file and tile-layer file into the fields. False
    // (traced with the file name) when the data file is missing or cannot be
    // read, holds no scene record, or gives sizes no grid can be made of;
    // the fields are then unloaded.
    bool load();
    // Drops the loaded content; ID, name, sizes, gravity and atlases stay.
    void unload() override;

    // Layer ID -> tile layer; empty without bytes. A header or block that
    // does not fit ends the reading with a trace; what was read stays.
    std::shared_ptr<RawLayers> readRawLayers(const std::shared_ptr<const ::tdx::io::ByteBuffer>& bytes, int count);
    std::shared_ptr<engine::SceneModel::LayerTable> readAllLayers(::tdx::io::TdxDynamicList& list, RawLayers& rawLayers);
    // A ColorBackground or GradientBackground of the record; null for others.
    rt::ObjectPtr readColorBackground(const rt::Dynamic& record);
    // Joint ID -> JointDefinition.
    rt::MapPtr readJoints(::tdx::io::TdxDynamicList& list);
    std::shared_ptr<physics::JointDefinition> readJoint(const rt::Dynamic& record);
    std::vector<int> readAtlases(::tdx::io::TdxIntList& list);

    // Element ID -> ActorInstance.
    rt::MapPtr readActors(::tdx::io::TdxList& list);
    std::shared_ptr<scene::ActorInstance> readActorInstance(io::tdx::scene::TdxActorInstance& record);
    // Region ID -> RegionDef.
    rt::MapPtr readRegions(::tdx::io::TdxList& list);
    // Null for a shape that is neither a polygon region nor a circle (traced).
    std::shared_ptr<scene::RegionDef> readRegion(io::tdx::scene::physics::TdxRegion& record);
    // ID -> TerrainDef.
    rt::MapPtr readTerrainRegions(::tdx::io::TdxList& list);
    std::shared_ptr<scene::TerrainDef> readTerrainRegion(io::tdx::scene::physics::TdxTerrainRegion& record);
    rt::ArrayPtr readWireframes(::tdx::io::TdxList& list);
    // One convex piece each, appended to shapeList.
    void addPolygonRegion(const std::shared_ptr<utils::PolyDecompBayazit>& piece);
    void addPolygonTerrain(const std::shared_ptr<utils::PolyDecompBayazit>& piece);

    // The engine's view of the loaded scene.
    void drawColorBackground(const std::shared_ptr<fw::Graphics>& graphics, int w, int h) override;
    std::vector<std::shared_ptr<engine::AnimatedTile>> resetAnimatedTiles() override;
    std::shared_ptr<engine::SceneLayer> createDefaultLayer(int id) override;

    // Columns and rows of the tile grid (whole tiles); 0 without tile sizes.
    int gridColumns() const;
    int gridRows() const;

    std::string name;
    int eventID = 0;
    std::vector<std::shared_ptr<scene::Tile>> animatedTiles;
    // The pieces of the region or terrain region being read.
    std::vector<std::shared_ptr<b2Shape>> shapeList;
    // Size of the polygon being read, pixels.
    int currW = 0;
    int currH = 0;

    static inline int MAX_VERTICES = 200;

private:
    std::string dataPath() const;
    std::string tilePath() const;
    std::shared_ptr<scene::TileLayer> readRawLayer(int layerID, int zOrder);
    // Counts the cells against MAX_SCENE_CELLS; raises beyond it.
    std::shared_ptr<scene::TileLayer> makeTileLayer(int layerID, int zOrder);
    // The collision grid of a tile layer read from the file.
    std::shared_ptr<engine::CollisionGrid> makeGrid() const;
    // Pieces of more than 8 vertices fanned into ones Box2D takes.
    void addPolygonPiece(const std::shared_ptr<utils::PolyDecompBayazit>& piece);
    bool sizesUsable() const;

    long long cellsMade_ = 0;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace com::tessary::models
