#pragma once
// The definition of the current scene as far as the engine reads it.

#include "runtime/IntHashTable.h"
#include "runtime/Object.h"

#include <memory>
#include <vector>

namespace fw {
class Graphics;
}

namespace com::tessary::engine {

class AnimatedTile;
class SceneLayer;

class SceneModel : public rt::Object {
public:
    using LayerTable = rt::IntHashTable<std::shared_ptr<SceneLayer>>;

    int ID = 0;
    // Pixels.
    int sceneWidth = 0;
    int sceneHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    double gravityX = 0;
    double gravityY = 0;
    // Layer ID -> layer while the scene is loaded; it keeps every layer it
    // is given and a lookup finds the first of equal IDs.
    std::shared_ptr<LayerTable> layers;

    // What scene loading builds the scene from; null or empty while the
    // scene is not loaded.
    // Element ID -> ActorInstance.
    rt::MapPtr actors;
    // Behaviour ID text -> BehaviorInstance.
    rt::MapPtr behaviorValues;
    // The atlases the scene needs; empty when it keeps every loaded one.
    std::vector<int> atlases;
    bool retainsAtlases = false;
    // Terrain outlines (Wireframe); empty without a physics world.
    rt::ArrayPtr wireframes;
    // Joint ID -> JointDefinition.
    rt::MapPtr joints;
    // Region ID -> RegionDef.
    rt::MapPtr regions;
    // ID -> TerrainDef.
    rt::MapPtr terrainRegions;
    // A ColorBackground or GradientBackground; null without one.
    rt::ObjectPtr colorBackground;

    // Drops what the scene read when it was entered.
    virtual void unload() {}

    // Draws the colour background into the graphics, w by h scaled pixels;
    // nothing for a scene without one.
    virtual void drawColorBackground(const std::shared_ptr<fw::Graphics>&, int, int) {}
    // The animated tiles, each set back to its first frame.
    virtual std::vector<std::shared_ptr<AnimatedTile>> resetAnimatedTiles() { return {}; }
    // The interactive layer "default" with the given ID, order 0, scroll
    // factors 1 and an empty tile layer of the scene's grid; null when the
    // scene cannot make layers.
    virtual std::shared_ptr<SceneLayer> createDefaultLayer(int) { return nullptr; }
};

}  // namespace com::tessary::engine
