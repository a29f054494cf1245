#pragma once
// The content the engine start and scene changes draw on: the content
// registry and the game model, the drawing context, sound channels and
// scene definitions.

#include "com/tessary/engine/SceneModel.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <vector>

namespace com::tessary {
class Engine;
}

namespace com::tessary::models {
class Resource;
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
};

}  // namespace com::tessary::engine
