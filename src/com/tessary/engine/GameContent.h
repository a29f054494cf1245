#pragma once
// The content the engine start and scene changes draw on: the content
// registry and the game model, the drawing context, sound channels and
// scene definitions.

#include "com/tessary/engine/SceneModel.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace com::tessary {
class Engine;
}

namespace com::tessary::models {
class Resource;
}

namespace com::tessary::behavior {
class Behavior;
}

namespace com::tessary::engine {

class DrawingContext;

class GameContent {
public:
    virtual ~GameContent() = default;
    // Reads the data files and the scene list.
    virtual void loadContent() = 0;
    // IDs of the atlases whose graphics are loaded.
    virtual std::vector<int> activeAtlasIDs() = 0;
    // Attribute name to default value, in definition order.
    virtual rt::MapPtr gameAttributeDefaults() = 0;
    // Null: drawing listeners are not called.
    virtual std::shared_ptr<DrawingContext> createDrawingContext() = 0;
    virtual rt::ObjectPtr createSoundChannel(Engine& engine, int channelNum) = 0;
    // The scene with that ID, loaded; null when there is none.
    virtual std::shared_ptr<SceneModel> loadScene(int sceneID) = 0;
    // The content registry's resource of that ID; null when there is none.
    virtual std::shared_ptr<models::Resource> resource(int) { return nullptr; }

    // What scene loading asks beyond the scene itself.
    // The game's groups (ID, name) in the game model's order, built-in ones included.
    virtual std::vector<std::pair<int, std::string>> groupDefinitions() { return {}; }
    // Whether the game model marks the atlas as kept for every scene.
    virtual bool atlasForAllScenes(int) { return false; }
    virtual void loadAtlas(int) {}
    virtual void unloadAtlas(int) {}
    // The behaviour template of that ID; null when there is none.
    virtual std::shared_ptr<behavior::Behavior> behaviorTemplate(int) { return nullptr; }
    // The graphics of the asset scale in Engine::IMG_BASE, after it changed.
    virtual void reloadScaledResources() {}
    // The group collision table; groups outside it do not collide.
    virtual bool groupsCollide(int, int) { return false; }
};

}  // namespace com::tessary::engine
