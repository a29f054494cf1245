// A small game run in the engine with real actors, in both physics modes:
// an actor falls onto the floor (tiles in simple physics, a terrain outline
// in normal physics) and rests there, and a region over the floor hears it
// come in and, once it is moved away, go out.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/Region.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace com::tessary;

const char* const kGame = R"({
  "config": {"stageWidth": 320, "stageHeight": 320, "initSceneID": 0},
  "collisions": [[0, 1]],
  "atlases": [{"id": 0, "name": "All", "allScenes": true}],
  "sprites": [{"id": 11, "name": "Ball", "atlasID": 0, "animations": [
    {"id": 0, "name": "Still", "frameWidth": 16, "frameHeight": 16, "durations": [100],
     "picture": {"color": "#d04040"}, "shapes": [{"id": 0, "box": [0, 0, 16, 16]}]}]}],
  "actorTypes": [{"id": 10, "name": "Ball", "sprite": 11, "groupID": 0, "physicsMode": 0, "bodyType": 2,
                  "fixedRotation": true, "atlasID": 0}],
  "tilesets": [{"id": 1, "name": "Floor", "tileWidth": 32, "tileHeight": 32, "atlasID": 0,
                "tiles": [{"id": 0, "collision": 0, "picture": {"color": "#806040"}}]}],
  "scenes": [{
    "id": 0, "name": "Drop", "width": 320, "height": 320, "tileWidth": 32, "tileHeight": 32, "gravityY": 20,
    "atlases": [0],
    "layers": [{"id": 0, "name": "Front", "order": 0,
                "tiles": {"legend": {"#": [1, 0]}, "y": 8, "rows": ["##########"]}}],
    "actors": [{"aid": 1, "type": 10, "x": 144, "y": 32, "layer": 0}],
    "regions": [{"id": 0, "name": "Mat", "x": 96, "y": 232, "box": [128, 24]}],
    "wireframes": [{"x": 0, "y": 256, "points": [[0, 0], [320, 0], [320, 32], [0, 32]]}]
  }]
})";

class CollisionGame : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { game_ = std::make_unique<testsupport::ContentFolder>(kGame); }
    static void TearDownTestSuite() { game_.reset(); }
    void SetUp() override {
        game_->useAsContent();
        Config::physicsMode = GetParam();
    }
    void TearDown() override {
        Config::physicsMode = 0;
        testsupport::ContentFolder::dropContent();
    }

    static std::unique_ptr<testsupport::ContentFolder> game_;
};

std::unique_ptr<testsupport::ContentFolder> CollisionGame::game_;

TEST_P(CollisionGame, AFallingActorRestsOnTheFloorAndTheRegionHearsItComeAndGo) {
    testsupport::EngineHarness harness(false);
    Engine::IMG_BASE = "1x";
    harness.actors = std::make_shared<models::ActorMaker>();
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    Config::initSceneID = 0;
    harness.start();
    auto& e = *harness.engine;
    ASSERT_TRUE(e.scene);
    ASSERT_EQ(Engine::NO_PHYSICS, GetParam() == 1);

    auto region = std::dynamic_pointer_cast<models::Region>(e.getRegion(0));
    ASSERT_TRUE(region);
    std::vector<std::string> heard;
    region->whenActorEntersListeners->push(rt::makeClosure("in", 2, [&heard](std::vector<rt::Dynamic>& args) {
        heard.push_back("in " + std::to_string(args[0].as<engine::SceneActor>()->ID));
        return rt::Dynamic();
    }));
    region->whenActorExitsListeners->push(rt::makeClosure("out", 2, [&heard](std::vector<rt::Dynamic>& args) {
        heard.push_back("out " + std::to_string(args[0].as<engine::SceneActor>()->ID));
        return rt::Dynamic();
    }));

    std::shared_ptr<models::Actor> ball;
    for (const auto& a : e.allActors->values())
        if (a && a->typeID == 10) ball = std::dynamic_pointer_cast<models::Actor>(a);
    ASSERT_TRUE(ball);
    ASSERT_EQ(ball->getY(), 32);

    std::vector<double> tops;
    for (int frame = 0; frame < 300; ++frame) {
        harness.frame(10);
        tops.push_back(ball->getY(true));
    }
    // On the floor, whose top is at 256, and still.
    EXPECT_NEAR(tops.back(), 256 - 16, 1.5);
    EXPECT_NEAR(tops[250], tops.back(), 0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"in " + std::to_string(ball->ID)}));

    ball->setXY(144, 32, true);
    for (int frame = 0; frame < 3; ++frame) harness.frame(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"in " + std::to_string(ball->ID), "out " + std::to_string(ball->ID)}));
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, CollisionGame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Normal" : "Simple"; });

}  // namespace
