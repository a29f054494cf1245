#pragma once
// Content without a single scene: the engine starts, finds no scene to load
// and stops its frame loop. Stands in until the content registry and the
// game model serve the real content.

#include "com/tessary/engine/GameContent.h"

namespace com::tessary::engine {

class EmptyContent final : public GameContent {
public:
    void loadContent() override {}
    std::vector<int> activeAtlasIDs() override { return {}; }
    rt::MapPtr gameAttributeDefaults() override { return nullptr; }
    std::shared_ptr<DrawingContext> createDrawingContext() override { return nullptr; }
    rt::ObjectPtr createSoundChannel(Engine&, int) override { return nullptr; }
    std::shared_ptr<SceneModel> loadScene(int) override { return nullptr; }
};

}  // namespace com::tessary::engine
