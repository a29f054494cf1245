#pragma once
// The engine's content through the content registry and the game model:
// reads the data files and the scene list, reports the active atlases and
// the game attribute defaults, and hands out scene entries.

#include "com/tessary/engine/GameContent.h"

#include <functional>

namespace com::tessary::engine {

class DataGameContent : public GameContent {
public:
    using DrawingContextFactory = std::function<std::shared_ptr<DrawingContext>()>;
    using SoundChannelFactory = std::function<rt::ObjectPtr(Engine&, int)>;

    // Without a drawing-context factory the drawing context is null; without
    // a channel factory the channels are the engine's SoundChannels.
    explicit DataGameContent(DrawingContextFactory drawingContext = {}, SoundChannelFactory soundChannel = {});

    void loadContent() override;
    std::vector<int> activeAtlasIDs() override;
    rt::MapPtr gameAttributeDefaults() override;
    std::shared_ptr<DrawingContext> createDrawingContext() override;
    rt::ObjectPtr createSoundChannel(Engine& engine, int channelNum) override;
    // The game model's entry, loaded; null when the scene list has no such
    // ID or the scene's files cannot be read.
    std::shared_ptr<SceneModel> loadScene(int sceneID) override;
    std::shared_ptr<models::Resource> resource(int id) override;
    std::vector<std::pair<int, std::string>> groupDefinitions() override;
    bool atlasForAllScenes(int id) override;
    void loadAtlas(int id) override;
    void unloadAtlas(int id) override;
    std::shared_ptr<behavior::Behavior> behaviorTemplate(int id) override;
    void reloadScaledResources() override;
    bool groupsCollide(int a, int b) override;

private:
    DrawingContextFactory drawingContext_;
    SoundChannelFactory soundChannel_;
};

}  // namespace com::tessary::engine
