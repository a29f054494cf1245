// A small game run in the engine with real actors, in both physics modes:
// an actor falls onto the floor (tiles in simple physics, a terrain outline
// in normal physics) and rests there, and a region over the floor hears it
// come in and, once it is moved away, go out. Regions and terrain regions
// made at run time sit where they are asked, at any physics scale.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/engine/content/DataGameContent.h"
#include "com/tessary/engine/framework/FrameworkDisplayFactory.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/ActorMaker.h"
#include "com/tessary/models/Region.h"
#include "com/tessary/models/Terrain.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "support/ContentFolder.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine_collision_game_test {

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

void startGame(testsupport::EngineHarness& harness, double physicsScale = 10) {
    Engine::IMG_BASE = "1x";
    Engine::physicsScale = physicsScale;
    harness.actors = std::make_shared<models::ActorMaker>();
    harness.customContent = std::make_shared<engine::DataGameContent>();
    harness.customDisplay = std::make_shared<engine::FrameworkDisplayFactory>();
    Config::initSceneID = 0;
    harness.start();
}

std::shared_ptr<models::Actor> theBall(Engine& e) {
    for (const auto& a : e.allActors->values())
        if (a && a->typeID == 10) return std::dynamic_pointer_cast<models::Actor>(a);
    return nullptr;
}

TEST_P(CollisionGame, AFallingActorRestsOnTheFloorAndTheRegionHearsItComeAndGo) {
    testsupport::EngineHarness harness(false);
    startGame(harness);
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

    std::shared_ptr<models::Actor> ball = theBall(e);
    ASSERT_TRUE(ball);
    ASSERT_EQ(ball->getY(), 32);
    auto contacts = std::make_shared<int>(0);
    ball->collisionListeners->push(rt::makeClosure("contact", 2, [contacts](std::vector<rt::Dynamic>&) {
        ++*contacts;
        return rt::Dynamic();
    }));
    ++ball->collisionListenerCount;

    std::vector<double> tops;
    int mostContactsInAStep = 0;
    for (int frame = 0; frame < 300; ++frame) {
        *contacts = 0;
        harness.frame(10);
        tops.push_back(ball->getY(true));
        mostContactsInAStep = std::max(mostContactsInAStep, *contacts);
    }
    // The ball meets one floor, so it hears at most one contact a step (an
    // outline's side built twice was heard twice).
    EXPECT_EQ(mostContactsInAStep, 1);
    // On the floor, whose top is at 256, and still.
    EXPECT_NEAR(tops.back(), 256 - 16, 1.5);
    EXPECT_NEAR(tops[250], tops.back(), 0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"in " + std::to_string(ball->ID)}));

    ball->setXY(144, 32, true);
    for (int frame = 0; frame < 3; ++frame) harness.frame(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"in " + std::to_string(ball->ID), "out " + std::to_string(ball->ID)}));
}

// Made by the script calls with their top-left corner and size in pixels:
// the centre is half the size in, the body sits at the centre in physics
// units, getX and getY give the corner back, and in normal physics an actor
// put inside a region is heard coming in at the next step.
TEST_P(CollisionGame, RegionsMadeAtRunTimeSitWhereTheyAreAsked) {
    const bool normal = GetParam() == 0;
    enum Kind { BoxRegion, CircleRegion, BoxTerrain, CircleTerrain };
    struct Row {
        const char* what;
        Kind kind;
        double x, y, w, h;
    };
    const Row rows[] = {
        {"box region", BoxRegion, 100, 50, 40, 20},
        {"circular region", CircleRegion, 60, 40, 20, 20},
        {"box terrain region", BoxTerrain, 0, 0, 32, 32},
        {"circular terrain region", CircleTerrain, 200, 64, 32, 32},
    };
    for (double scale : {10.0, 32.0}) {
        // The content again for each game.
        testsupport::ContentFolder::dropContent();
        game_->useAsContent();
        testsupport::EngineHarness harness(false);
        startGame(harness, scale);
        auto& e = *harness.engine;
        ASSERT_TRUE(e.scene);
        // The loop steps once more than a step of time has built up, so
        // the first 10 ms frame runs none; each one after it runs one.
        harness.frame(10);
        auto ball = theBall(e);
        ASSERT_TRUE(ball);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + " at physics scale " + std::to_string(scale));
            Engine::RegionPtr made;
            switch (row.kind) {
                case BoxRegion: made = e.createBoxRegion(row.x, row.y, row.w, row.h); break;
                case CircleRegion: made = e.createCircularRegion(row.x, row.y, row.w / 2); break;
                case BoxTerrain: made = e.createBoxTerrainRegion(row.x, row.y, row.w, row.h); break;
                case CircleTerrain: made = e.createCircularTerrainRegion(row.x, row.y, row.w / 2); break;
            }
            auto shape = std::dynamic_pointer_cast<models::Actor>(made);
            ASSERT_TRUE(shape);
            EXPECT_NEAR(made->regionWidth, row.w, 1e-3);
            EXPECT_NEAR(made->regionHeight, row.h, 1e-3);
            const double cx = row.x + row.w / 2, cy = row.y + row.h / 2;
            if (normal) {
                ASSERT_TRUE(shape->body);
                EXPECT_NEAR(shape->body->GetPosition().x, cx / scale, 1e-4);
                EXPECT_NEAR(shape->body->GetPosition().y, cy / scale, 1e-4);
                EXPECT_NEAR(shape->body->GetWorldCenter().x * scale, cx, 1e-3);
                EXPECT_NEAR(shape->body->GetWorldCenter().y * scale, cy, 1e-3);
            } else {
                EXPECT_FALSE(shape->body);
                EXPECT_NEAR(shape->realX - shape->currOffset->x, cx, 1e-3);
                EXPECT_NEAR(shape->realY - shape->currOffset->y, cy, 1e-3);
            }
            EXPECT_NEAR(shape->getX(false), row.x, 1e-3);
            EXPECT_NEAR(shape->getY(false), row.y, 1e-3);
            if (row.kind == BoxTerrain || row.kind == CircleTerrain) {
                EXPECT_EQ(e.getTerrainRegion(made->ID), made);
                continue;
            }
            EXPECT_EQ(e.getRegion(made->ID), made);
            // Simple physics hears an actor come in only on a move of it
            // that meets something solid.
            if (!normal) continue;

            std::vector<int> heard;
            made->whenActorEntersListeners->push(rt::makeClosure("in", 2, [&heard](std::vector<rt::Dynamic>& args) {
                heard.push_back(args[0].as<engine::SceneActor>()->ID);
                return rt::Dynamic();
            }));
            // A 16 x 16 ball over the region's centre.
            auto inside = e.createActorOfType(ball->type, cx - 8, cy - 8, 0);
            ASSERT_TRUE(inside);
            harness.frame(10);
            EXPECT_EQ(heard, std::vector<int>{inside->ID});
            e.removeActor(inside);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, CollisionGame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Normal" : "Simple"; });

}  // namespace

}  // namespace engine_collision_game_test
