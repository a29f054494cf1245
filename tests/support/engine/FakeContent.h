/*
 * Serves game content from containers that a test fills, and records which loads the engine asks
 * for. Lookups by ID hand out the stored shared object, or null when the ID is unknown. Atlas and
 * scene requests are kept in order, while content loads and scaled reloads are only counted.
 */
#pragma once
// Content made by the test: scenes by ID, game attribute defaults, atlases.

#include "com/tessary/engine/GameContent.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/models/Resource.h"
#include "support/engine/RecordingDrawingContext.h"
#include "runtime/Map.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace testsupport {

class FakeContent final : public com::tessary::engine::GameContent {
public:
    FakeContent() : defaults(rt::Map::make()) {}
    void loadContent() override { ++contentLoads; }
    std::vector<int> activeAtlasIDs() override { return atlases; }
    rt::MapPtr gameAttributeDefaults() override { return defaults; }
    // Makes a new context at each call with drawingLog as it is then, so a test sets the log
    // before the engine asks.
    std::shared_ptr<com::tessary::engine::DrawingContext> createDrawingContext() override {
        return std::make_shared<RecordingDrawingContext>(drawingLog);
    }
    // A fresh empty map stands in for each channel, so no two calls share one.
    rt::ObjectPtr createSoundChannel(com::tessary::Engine&, int) override { return rt::Map::make(); }
    std::shared_ptr<com::tessary::engine::SceneModel> loadScene(int id) override {
        // Recorded before the lookup, so a request for a missing scene shows up too.
        sceneLoads.push_back(id);
        // find() instead of the index operator keeps a failed lookup from adding a null scene to
        // the map.
        auto it = scenes.find(id);
        return it == scenes.end() ? nullptr : it->second;
    }

    std::shared_ptr<com::tessary::models::Resource> resource(int id) override {
        auto it = resources.find(id);
        return it == resources.end() ? nullptr : it->second;
    }

    std::vector<std::pair<int, std::string>> groupDefinitions() override { return groupDefs; }
    bool atlasForAllScenes(int id) override { return allSceneAtlases.count(id) > 0; }
    void loadAtlas(int id) override { atlasCalls.push_back("load " + std::to_string(id)); }
    void unloadAtlas(int id) override { atlasCalls.push_back("unload " + std::to_string(id)); }
    std::shared_ptr<com::tessary::behavior::Behavior> behaviorTemplate(int id) override {
        auto it = templates.find(id);
        return it == templates.end() ? nullptr : it->second;
    }
    void reloadScaledResources() override { ++scaledReloads; }
    // Pairs in either order.
    bool groupsCollide(int a, int b) override { return collidingPairs.count({a, b}) || collidingPairs.count({b, a}); }

    // Adds a scene of the given size in pixels.
    void addScene(int id, int width, int height) {
        // An ID already in use gets the new model. Every load of an ID returns this same object,
        // so changes made to it after one load are still there at the next.
        auto s = std::make_shared<com::tessary::engine::SceneModel>();
        s->ID = id;
        s->sceneWidth = width;
        s->sceneHeight = height;
        scenes[id] = s;
    }

    std::map<int, std::shared_ptr<com::tessary::engine::SceneModel>> scenes;
    std::map<int, std::shared_ptr<com::tessary::models::Resource>> resources;
    rt::MapPtr defaults;
    std::vector<int> atlases;
    // Where the drawing contexts made log; null: they do not log.
    EventLogPtr drawingLog;
    std::vector<int> sceneLoads;
    std::vector<std::pair<int, std::string>> groupDefs;
    std::set<int> allSceneAtlases;
    // "load ID" and "unload ID" in call order.
    std::vector<std::string> atlasCalls;
    std::map<int, std::shared_ptr<com::tessary::behavior::Behavior>> templates;
    // One entry covers both orders: {1, 2} also answers groupsCollide(2, 1). A group collides with
    // itself only if a pair such as {1, 1} is present.
    std::set<std::pair<int, int>> collidingPairs;
    int scaledReloads = 0;
    int contentLoads = 0;
};

}  // namespace testsupport
