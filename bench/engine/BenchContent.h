/*
 * Supplies the engine with the least content it can be started on: an empty attribute map, no
 * atlases, and null for drawing contexts and sound channels.
 */
#pragma once
// One scene of 4000 x 2000 pixels and no game attributes.

#include "com/tessary/engine/GameContent.h"
#include "runtime/Map.h"

namespace bench {

class BenchContent final : public com::tessary::engine::GameContent {
public:
    void loadContent() override {}
    std::vector<int> activeAtlasIDs() override { return {}; }
    rt::MapPtr gameAttributeDefaults() override { return rt::Map::make(); }
    std::shared_ptr<com::tessary::engine::DrawingContext> createDrawingContext() override { return nullptr; }
    rt::ObjectPtr createSoundChannel(com::tessary::Engine&, int) override { return nullptr; }
    // Every id succeeds and gives a new model of the same size, so no scene has to be prepared
    // beforehand.
    std::shared_ptr<com::tessary::engine::SceneModel> loadScene(int id) override {
        auto s = std::make_shared<com::tessary::engine::SceneModel>();
        s->ID = id;
        s->sceneWidth = 4000;
        s->sceneHeight = 2000;
        return s;
    }
};

}  // namespace bench
