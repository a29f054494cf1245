// A folder written by the content tool, loaded by the engine's content
// registry and game model: the four files, the lookups by id and name, the
// behaviour definitions, groups, atlases, autotile formats and scenes.

#include "com/tessary/Data.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Animation.h"
#include "runtime/Map.h"
#include "support/ContentFolder.h"

#include <gtest/gtest.h>

namespace content_data_test {

namespace {

using namespace com::tessary;

// Loads a folder generated from one JSON description and checks what the engine's registry and
// game model make of it. The folder is handed to Data, whose lookups are checked first; GameModel
// is then fetched and told to load its scenes. Both keep state in statics shared by the whole
// process, so the fixture clears them after each test.
class ContentDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        Data::resetStatics();
        Data::byteSource = nullptr;
        models::GameModel::resetStatics();
        models::actor::Animation::resetStatics();
    }
};

TEST_F(ContentDataTest, RegistryAndGameModelLoadTheToolsFiles) {
    testsupport::ContentFolder game(R"({
      "groups": [{"id": 4, "name": "Walls"}],
      "collisions": [[0, 4]],
      "atlases": [{"id": 1, "name": "Level", "allScenes": false}],
      "autotileFormats": [{"id": 0, "name": "Border"}],
      "attributes": {"Lives": 3},
      "behaviors": [{"id": 7, "name": "Mover", "classname": "scripts.Mover",
                     "attributes": [{"id": 3, "name": "_Speed", "fullname": "Speed", "defaultValue": 2}]}],
      "sprites": [{"id": 2, "name": "Hero", "atlasID": 1, "animations": [{"id": 0, "frameWidth": 8, "frameHeight": 8}]}],
      "actorTypes": [{"id": 1, "name": "Hero", "sprite": 2, "groupID": 4, "atlasID": 1,
                      "behaviors": [{"id": 7, "values": {"Speed": 9}}]}],
      "scenes": [{"id": 5, "name": "First", "width": 64, "height": 64}, {"id": 8, "name": "Second", "width": 32, "height": 32}]
    })");
    // The folder has to be named before Data::get() is called, which is when the registry needs
    // its files.
    Data::useFolder(game.file("assets/data"));
    auto data = Data::get();
    EXPECT_EQ(data->resourceLookup.size(), 2u);
    // The sprite and the actor type are both called Hero; the sprite's key has a prefix, so
    // neither entry replaces the other.
    EXPECT_EQ(data->resourceNameLookup.count("Hero"), 1u);
    EXPECT_EQ(data->resourceNameLookup.count("Sprite_Hero"), 1u);

    auto hero = std::dynamic_pointer_cast<models::actor::ActorType>(data->resource(1));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->groupID, 4);
    EXPECT_EQ(hero->spriteID, 2);
    ASSERT_TRUE(hero->behaviorValues);
    EXPECT_EQ(hero->behaviorValues->size(), 1);

    auto mover = data->behavior(7);
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->name, "Mover");
    EXPECT_EQ(mover->classname, "scripts.Mover");
    ASSERT_TRUE(mover->attributes);
    EXPECT_EQ(mover->attributes->size(), 1);

    auto model = models::GameModel::get();
    model->loadScenes();
    EXPECT_EQ(model->scenes.size(), 2u);
    // Looked up by id, not by position: only two scenes exist.
    ASSERT_TRUE(model->getScene(8));
    EXPECT_TRUE(models::GameModel::collides(0, 4));
    // Only the pair 0 and 4 is listed above, so group 1 must not collide with 4 by default.
    EXPECT_FALSE(models::GameModel::collides(1, 4));
    ASSERT_TRUE(model->getAtlas(1));
    // Id 0 is a real entry here, so it must not be taken for a missing one.
    EXPECT_TRUE(model->getAutotileFormat(0));
    EXPECT_EQ(model->gameAttributes->get(rt::Dynamic("Lives")), rt::Dynamic(3));
    EXPECT_EQ(model->groups.size(), 6u);  // Walls and the five built-in groups
}

}  // namespace

}  // namespace content_data_test
