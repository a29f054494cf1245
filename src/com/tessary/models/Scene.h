#pragma once
// One scene of the game: an entry with its ID and name for the whole run,
// whose content fields are filled while the scene is loaded.

#include "com/tessary/engine/SceneModel.h"
#include "runtime/Dynamic.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace com::tessary::models {

namespace scene {
class Tile;
}

class Scene : public engine::SceneModel {
public:
    Scene() = default;
    Scene(int ID, std::string name);

    int getID() const { return ID; }

    std::string name;
    int eventID = 0;
    rt::ObjectPtr colorBackground;
    // Layer ID -> layer.
    rt::MapPtr layers;
    // Element ID -> placed actor.
    rt::MapPtr actors;
    // Behaviour ID text -> BehaviorInstance.
    rt::MapPtr behaviorValues;
    std::vector<int> atlases;
    bool retainsAtlases = false;
    rt::ArrayPtr wireframes;
    rt::MapPtr joints;
    rt::MapPtr regions;
    rt::MapPtr terrainRegions;
    std::vector<std::shared_ptr<scene::Tile>> animatedTiles;
    std::vector<std::shared_ptr<b2Shape>> shapeList;
    int currW = 0;
    int currH = 0;

    static inline int MAX_VERTICES = 200;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace com::tessary::models
