/*
 * Answers the engine's content requests from two shared objects: Data supplies resources and
 * behaviors and loads or unloads atlases, while GameModel supplies scenes, groups, atlas flags,
 * attribute defaults and the collision test. The only state kept here is the two factories given
 * at construction.
 */
#include "com/tessary/engine/content/DataGameContent.h"

#include "com/tessary/Data.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/engine/DrawingContext.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/GroupDef.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/SoundChannel.h"
#include "runtime/Map.h"

namespace com::tessary::engine {

DataGameContent::DataGameContent(DrawingContextFactory drawingContext, SoundChannelFactory soundChannel)
    : drawingContext_(std::move(drawingContext)), soundChannel_(std::move(soundChannel)) {
    // Filling in the default once lets createSoundChannel call the factory untested; calling an
    // empty std::function would throw.
    if (!soundChannel_) soundChannel_ = [](Engine& engine, int channelNum) { return models::SoundChannel::make(engine, channelNum); };
}

void DataGameContent::loadContent() {
    // The result is dropped, so this call counts only for what get() does itself, ahead of the
    // scene list.
    Data::get();
    models::GameModel::get()->loadScenes();
}

std::vector<int> DataGameContent::activeAtlasIDs() {
    std::vector<int> ids;
    for (auto& [id, atlas] : models::GameModel::get()->atlases)
        if (atlas->active) ids.push_back(id);
    return ids;
}

rt::MapPtr DataGameContent::gameAttributeDefaults() { return models::GameModel::get()->gameAttributes; }

// Unlike the channel factory, this one may stay empty, so callers have to accept null.
std::shared_ptr<DrawingContext> DataGameContent::createDrawingContext() { return drawingContext_ ? drawingContext_() : nullptr; }

rt::ObjectPtr DataGameContent::createSoundChannel(Engine& engine, int channelNum) {
    return soundChannel_(engine, channelNum);
}

// A scene whose files cannot be read counts as unknown (traced by the scene).
std::shared_ptr<SceneModel> DataGameContent::loadScene(int sceneID) {
    // An unknown ID ends the test before load() is reached. For a known one load() runs on every
    // request, even if the scene was handed out before.
    auto scene = models::GameModel::get()->getScene(sceneID);
    if (!scene || !scene->load()) return nullptr;
    return scene;
}

std::shared_ptr<models::Resource> DataGameContent::resource(int id) { return Data::get()->resource(id); }

std::vector<std::pair<int, std::string>> DataGameContent::groupDefinitions() {
    std::vector<std::pair<int, std::string>> defs;
    // Null entries are skipped, so a position in the result may differ from that in the model's
    // list; go by the ID in each pair.
    for (const auto& group : models::GameModel::get()->groups)
        if (group) defs.emplace_back(group->ID, group->name);
    return defs;
}

bool DataGameContent::atlasForAllScenes(int id) {
    auto atlas = models::GameModel::get()->getAtlas(id);
    // An ID without an atlas gives false.
    return atlas && atlas->allScenes;
}

void DataGameContent::loadAtlas(int id) { Data::get()->loadAtlas(id); }

void DataGameContent::unloadAtlas(int id) { Data::get()->unloadAtlas(id); }

std::shared_ptr<behavior::Behavior> DataGameContent::behaviorTemplate(int id) { return Data::get()->behavior(id); }

void DataGameContent::reloadScaledResources() { Data::get()->reloadScaledResources(); }

bool DataGameContent::groupsCollide(int a, int b) { return models::GameModel::collides(a, b); }

}  // namespace com::tessary::engine
