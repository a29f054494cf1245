// The sample game's scenes read from the files the content tool wrote, and
// its first scene set up in the engine's display tree.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/engine/SceneNode.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/display/DisplayObjectContainer.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

namespace scene_sample_test {

namespace {

using namespace com::tessary;

// Checks the sample game's scenes at two levels: as models read from content files, and as layers
// in the engine's display tree. The suite builds the content folder once and shares it; each test
// makes it the active content first and drops it afterwards. One test walks the model's scenes,
// loading, inspecting and unloading them in turn. The other starts an engine with content and
// display factories put in place beforehand, builds the layers, and compares the master
// container's children with the scene's own layers.
class SceneSampleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game_ = testsupport::ContentFolder::sampleGame(); }
    static void TearDownTestSuite() { game_.reset(); }
    void SetUp() override {
        game_->useAsContent();
        Engine::IMG_BASE = "1x";
    }
    void TearDown() override { testsupport::ContentFolder::dropContent(); }

    static std::unique_ptr<testsupport::ContentFolder> game_;
};

// A static member that is not inline needs this definition outside the class. It stays null until
// SetUpTestSuite fills it.
std::unique_ptr<testsupport::ContentFolder> SceneSampleTest::game_;

TEST_F(SceneSampleTest, EverySceneLoadsFromItsFiles) {
    auto model = models::GameModel::get();
    model->loadScenes();
    ASSERT_FALSE(model->scenes.empty());
    for (auto& [id, scene] : model->scenes) {
        // A fresh capture for each scene, so a stray trace is reported under the scene that caused
        // it.
        rt::TraceCapture traces;
        ASSERT_TRUE(scene->load()) << "scene " << id;
        EXPECT_GT(scene->sceneWidth, 0);
        ASSERT_TRUE(scene->layers);
        EXPECT_FALSE(scene->layers->isEmpty()) << "scene " << id;
        ASSERT_TRUE(scene->actors);
        EXPECT_GT(scene->actors->size(), 0) << "scene " << id;
        EXPECT_TRUE(scene->colorBackground) << "scene " << id;
        // With physics on, the terrain outlines are the floor.
        ASSERT_TRUE(scene->wireframes);
        EXPECT_GT(scene->wireframes->length(), 0) << "scene " << id;
        // Only the trace pair of each region piece.
        for (const auto& t : traces.texts())
            if (t.rfind("THE POLY: ", 0) != 0 && t.find(", ") == std::string::npos) ADD_FAILURE() << "scene " << id << " traced: " << t;
        // Unloading must drop the layers, which the next check sees as a null pointer.
        scene->unload();
        EXPECT_FALSE(scene->layers);
    }
}

TEST_F(SceneSampleTest, TheFirstSceneGoesIntoTheDisplayTreeInItsOrder) {
    testsupport::EngineHarness harness(false);
    // Both factories have to be in place before start(), which brings up the engine and its first
    // scene.
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    // The sample's first scene, "Meadow".
    Config::initSceneID = 0;
    harness.start();
    auto& e = *harness.engine;
    auto scene = std::dynamic_pointer_cast<models::Scene>(e.scene);
    ASSERT_TRUE(scene);
    e.initLayers();
    auto master = std::dynamic_pointer_cast<fw::DisplayObjectContainer>(com::tessary::engine::displayObjectOf(e.master));
    ASSERT_TRUE(master);
    // Fatal on a mismatch, since the loop below takes child i to be the layer with order i.
    ASSERT_EQ(master->get_numChildren(), scene->layers->size());
    // Back to front in falling data order; each layer's order its index.
    int tileLayers = 0, imageLayers = 0;
    for (int i = 0; i < master->get_numChildren(); ++i) {
        auto layer = std::dynamic_pointer_cast<models::scene::layers::RegularLayer>(master->getChildAt(i));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->order, i);
        // Tile layers are one kind of regular layer; other kinds fail this cast and skip the tile
        // checks.
        if (auto l = std::dynamic_pointer_cast<models::scene::Layer>(layer)) {
            ASSERT_TRUE(l->tiles);
            // The bool adds 0 or 1, so a layer whose noTiles flag is set is left out of the count.
            tileLayers += !l->tiles->noTiles;
        }
        imageLayers += std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(layer) != nullptr;
    }
    EXPECT_EQ(tileLayers, 2);
    EXPECT_EQ(imageLayers, 1);
    ASSERT_TRUE(e.topLayer);
    ASSERT_TRUE(e.bottomLayer);
    // A higher order is nearer the front, so the top layer has to come out above the bottom one.
    EXPECT_GT(e.getOrderOfLayer(e.topLayer), e.getOrderOfLayer(e.bottomLayer));
    // The colour background is drawn into the colour layer.
    ASSERT_TRUE(e.colorLayer->graphics());
    EXPECT_FALSE(e.colorLayer->graphics()->isEmpty());
}

}  // namespace

}  // namespace scene_sample_test
