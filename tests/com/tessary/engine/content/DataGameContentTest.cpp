// The engine started on content from written data files: the scene list
// and the game attribute defaults come from the game model, and the first
// scene is the entry of the configured initial scene.

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/engine/EngineHarness.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>

namespace data_game_content_test {

namespace {

using namespace com::tessary;
using testsupport::ContentFiles;
using testsupport::EngineHarness;

// The records are filled in memory first, then install puts them in place, and the content object
// is handed to the harness before a test calls start. Each test sets Config::initSceneID itself
// before starting.
class DataGameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& attrs = files.gameRecord->createGameAttributes(2);
        auto& lives = attrs.next<io::tdx::snippet::TdxMapElement>();
        lives.setKey("Lives");
        lives.setValue(3);
        auto& on = attrs.next<io::tdx::snippet::TdxMapElement>();
        on.setKey("Steamworks On");
        on.setValue(false);
        // Atlas 1 is not marked for all scenes and atlas 2 is, so activeAtlasIDs has one of each
        // to tell apart.
        auto& atlases = files.gameRecord->createAtlases(2);
        for (auto [id, all] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}}) {
            auto& a = atlases.next<io::tdx::game::TdxAtlas>();
            a.setId(id);
            a.setName("A");
            a.setAllScenes(all);
        }
        // Both scenes are in the header list, but a scene record is filled in just for 7. The list
        // therefore has two entries while scene 7 is the one a test can enter and measure.
        files.sceneHeaders = {{0, "Title"}, {7, "Grass 1"}};
        auto grass = files.sceneRecord(7);
        grass->setWidth(640);
        grass->setHeight(480);
        grass->setTileWidth(32);
        grass->setTileHeight(32);
        files.install();
        harness.customContent = std::make_shared<engine::DataGameContent>();
    }
    // The scene ID is static and outlives the fixture, so it goes back to 0 for the next test.
    void TearDown() override { Config::initSceneID = 0; }

    ContentFiles files;
    EngineHarness harness{false};
};

TEST_F(DataGameContentTest, BeginReadsTheSceneListAndTheAttributeDefaults) {
    Config::initSceneID = 7;
    harness.start();
    auto& e = *harness.engine;
    auto model = models::GameModel::get();
    EXPECT_EQ(model->scenes.size(), 2u);
    // The parsed scene list is let go once the model has its scenes.
    EXPECT_FALSE(Data::get()->sceneListTdx);
    ASSERT_TRUE(e.gameAttributes);
    EXPECT_EQ(e.gameAttributes->get("Lives"), rt::Dynamic(3));
    EXPECT_EQ(e.gameAttributes->get("Steamworks On"), rt::Dynamic(false));
    auto scene = std::dynamic_pointer_cast<models::Scene>(e.scene);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->ID, 7);
    EXPECT_EQ(scene->name, "Grass 1");
    // Entered loaded from its files.
    EXPECT_EQ(scene->sceneWidth, 640);
    ASSERT_TRUE(scene->layers);
    // A fresh content object gives the answer, so it does not depend on state kept by the one the
    // engine started with.
    EXPECT_EQ(engine::DataGameContent().activeAtlasIDs(), (std::vector<int>{2}));
}

TEST_F(DataGameContentTest, AnUnknownInitialSceneStopsWithATrace) {
    // No header has the ID 99, so the lookup fails and the engine is left without a scene.
    Config::initSceneID = 99;
    // The capture has to exist before start, since the message is traced during it.
    rt::TraceCapture traces;
    harness.start();
    EXPECT_FALSE(harness.engine->scene);
    auto texts = traces.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Could not load scene: 99"), texts.end());
}

}  // namespace

}  // namespace data_game_content_test
