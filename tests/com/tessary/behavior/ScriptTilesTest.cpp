// The scripts' tile functions on an engine with two interactive layers of
// 32-pixel tiles: reading cells, tile positions, the colliders that
// setTileAt and removeTileAt add and take away in both physics modes, and
// the tile found behind a collision.

#include "com/tessary/behavior/ScriptTiles.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/box2d/Box2DWorld.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Collision.h"
#include "com/tessary/models/actor/CollisionPoint.h"
#include "com/tessary/models/actor/Group.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/TileFixtures.h"
#include "support/engine/EngineHarness.h"
#include "support/engine/FakeSceneNode.h"
#include "support/engine/FakeGrid.h"
#include "support/engine/RecordingActorFactory.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace script_tiles_test {

namespace {

using namespace testsupport;
using com::tessary::Engine;
using com::tessary::behavior::ScriptTiles;
using com::tessary::engine::ActorFactory;
using com::tessary::engine::SceneActor;
using com::tessary::models::GameModel;
using com::tessary::models::actor::Collision;
using com::tessary::models::actor::CollisionPoint;
using com::tessary::models::scene::Layer;
using com::tessary::models::scene::TileLayer;
using com::tessary::models::scene::layers::RegularLayer;

constexpr int TILESET = 9;
// Tiles of the test tileset.
constexpr int PLAIN = 0, SOLID = 1, ANIMATED = 2, UNSHAPED = 3;

// The front layer (ID 1) and the back layer (ID 2), ten columns by five
// rows of 32-pixel tiles each, and a tileset with a plain, a solid, an
// animated and a solid tile of a shape the game does not have.
class ScriptTilesTest : public ::testing::Test {
protected:
    // The tile size and the factory are set before start(), because starting the scene already
    // asks the factory for the camera. That request is cleared, so a test counts only requests
    // made for tiles.
    void SetUp() override {
        harness.content->scenes[1]->tileWidth = 32;
        harness.content->scenes[1]->tileHeight = 32;
        harness.actors = factory;
        harness.start();
        factory->requests.clear();  // the scene's camera

        tileset = plainTileset(TILESET, 2, 2, 32, 4);
        // This ID leads to the box put into shapes[1] below. ID 5 of the unshaped tile has no
        // entry there.
        tileset->tiles[SOLID]->collisionID = 1;
        tileset->tiles[SOLID]->metadata = "spikes";
        tileset->tiles[UNSHAPED]->collisionID = 5;
        tileset->tiles[ANIMATED]->durations = {100, 100};
        // The strip is 64 by 32 pixels, one 32-pixel frame for each of the two durations.
        tileset->tiles[ANIMATED]->pixels = std::make_shared<fw::BitmapData>(64, 32, true, 0);
        harness.content->resources[TILESET] = tileset;
        auto box = std::make_shared<b2PolygonShape>();
        // SetAsBox takes half sizes. At 10 pixels to a physics unit, 1.6 to either side makes 3.2
        // units, which is 32 pixels.
        box->SetAsBox(1.6f, 1.6f);  // one 32-pixel tile, centred
        GameModel::instance->shapes[1] = box;

        auto& e = engine();
        front = layer(1, 0);
        back = layer(2, 1);
        // The new table has to be in place before initLayers runs, and the nodes from start() are
        // dropped first so that they do not stay beside the new ones.
        e.scene->layers = std::make_shared<com::tessary::engine::SceneModel::LayerTable>(16);
        e.scene->layers->set(1, front);
        e.scene->layers->set(2, back);
        std::static_pointer_cast<FakeSceneNode>(e.master)->children.clear();
        e.initLayers();
        terrain = std::make_shared<com::tessary::models::actor::Group>(1, "Terrain");
        e.groups->set(1, terrain);
        // The setup must not leave this flag raised, since the tests read it to see whether a
        // script function changed a tile.
        e.tileUpdated = false;
    }
    Engine& engine() { return *harness.engine; }
    std::shared_ptr<Layer> layer(int id, int order) {
        auto tiles = std::make_shared<TileLayer>(id, order, engine().scene, 10, 5);
        return std::make_shared<Layer>(id, "L" + std::to_string(id), order, 1, 1, 1, rt::Dynamic(), tiles);
    }
    // Keys have the form ID-x-y-layer, with the tile's top left corner in pixels. Row 1, column 2
    // on layer 2 is ID-64-32-2. The result is null when no collider is stored under the key.
    std::shared_ptr<SceneActor> dynamicTile(const std::string& key) {
        return engine().dynamicTiles->get(key).as<SceneActor>();
    }

    // Declared first and so destroyed last, after the harness and its engine.
    EngineStatics statics;
    EngineHarness harness{false};
    rt::TraceCapture traces;
    std::shared_ptr<RecordingActorFactory> factory = std::make_shared<RecordingActorFactory>();
    TilesetPtr tileset;
    std::shared_ptr<Layer> front, back;
    std::shared_ptr<com::tessary::models::actor::Group> terrain;
};

TEST_F(ScriptTilesTest, ReadingACellAnswersTheTileOrTheNothingValues) {
    front->tiles->setTileAt(1, 2, tileset->tiles[SOLID]);
    const auto plain = std::make_shared<RegularLayer>();
    struct Case {
        const char* what;
        ScriptTiles::LayerPtr layer;
        int row, col;
        bool found;
    };
    // Rows come before columns throughout. Each way of finding nothing, from an empty cell to a
    // null layer, must give the same answers: null, -1, an empty text or false.
    for (const Case& c : {Case{"the tile", front, 1, 2, true}, Case{"an empty cell", front, 1, 3, false},
                          Case{"another layer", back, 1, 2, false}, Case{"outside the grid", front, 9, 40, false},
                          Case{"a layer without tiles", plain, 1, 2, false}, Case{"no layer", nullptr, 1, 2, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScriptTiles::getTileAt(c.row, c.col, c.layer), c.found ? tileset->tiles[SOLID] : nullptr);
        EXPECT_EQ(ScriptTiles::getTileIDAt(c.row, c.col, c.layer), c.found ? SOLID : -1);
        EXPECT_EQ(ScriptTiles::getTileColIDAt(c.row, c.col, c.layer), c.found ? 1 : -1);
        EXPECT_EQ(ScriptTiles::getTileDataAt(c.row, c.col, c.layer), c.found ? "spikes" : "");
        EXPECT_EQ(ScriptTiles::getTilesetIDAt(c.row, c.col, c.layer), c.found ? TILESET : -1);
        EXPECT_EQ(ScriptTiles::tileExistsAt(c.row, c.col, c.layer), c.found);
        // The case without a layer is left out, because tileCollisionAt then asks all interactive
        // layers. It would find the solid tile in front and answer true where this table expects
        // false.
        if (c.layer) {
            EXPECT_EQ(ScriptTiles::tileCollisionAt(c.row, c.col, c.layer), c.found);
        }
    }
    EXPECT_EQ(ScriptTiles::getTileLayerAt(back), back->tiles);
    EXPECT_EQ(ScriptTiles::getTileLayerAt(plain), nullptr);
    front->tiles->setTileAt(1, 3, tileset->tiles[PLAIN]);
    EXPECT_TRUE(ScriptTiles::tileExistsAt(1, 3, front));
    EXPECT_FALSE(ScriptTiles::tileCollisionAt(1, 3, front)) << "a tile without a collision ID";
}

TEST_F(ScriptTilesTest, TilePositionsFloorByTheSceneTileSizeOfTheirAxis) {
    // A height that differs from the width shows which of the two an axis uses. On axis 0 the
    // value 40 is in tile 1, since 40 / 32 is 1.25; on axis 1 it is in tile 2, since 40 / 16 is
    // 2.5.
    engine().scene->tileHeight = 16;
    EXPECT_EQ(ScriptTiles::getTileWidth(), 32);
    EXPECT_EQ(ScriptTiles::getTileHeight(), 16);
    // Negative values round down, so -0.5 is in tile -1, where cutting off the fraction would give
    // 0. Axis 7 gives the same result as axis 1, and a quotient too large for an int ends at the
    // largest int.
    const std::tuple<int, double, int> cases[] = {{0, 63.9, 1}, {0, 64, 2}, {0, -0.5, -1}, {1, -1, -1}, {1, 40, 2}, {7, 40, 2}, {0, 40, 1},
                                                  {0, 1e300, INT32_MAX}};
    for (auto [axis, value, position] : cases) EXPECT_EQ(ScriptTiles::getTilePosition(axis, value), position) << axis << " " << value;
    engine().scene->tileHeight = 32;
    EXPECT_EQ(ScriptTiles::getTilePosition(1, -1), -1);
}

TEST_F(ScriptTilesTest, TileCollisionWithoutALayerAsksEveryInteractiveLayer) {
    back->tiles->setTileAt(3, 4, tileset->tiles[SOLID]);
    front->tiles->setTileAt(3, 4, tileset->tiles[PLAIN]);
    EXPECT_TRUE(ScriptTiles::tileCollisionAt(3, 4)) << "the back layer collides though the top one does not";
    EXPECT_FALSE(ScriptTiles::tileCollisionAt(3, 4, front));
    EXPECT_FALSE(ScriptTiles::tileCollisionAt(3, 5));
    back->tiles->setTileAt(3, 4, nullptr);
    EXPECT_FALSE(ScriptTiles::tileCollisionAt(3, 4));
}

TEST_F(ScriptTilesTest, ASolidTileGetsOneHiddenTerrainActorUnderItsKey) {
    // Column 2 and row 1 of 32-pixel tiles put the corner at x 64, y 32. These numbers appear both
    // in the request to the factory and in the key of the collider.
    ScriptTiles::setTileAt(1, 2, back, TILESET, SOLID);
    EXPECT_EQ(back->tiles->getTileAt(1, 2), tileset->tiles[SOLID]);
    EXPECT_TRUE(engine().tileUpdated);
    ASSERT_EQ(engine().dynamicTiles->size(), 1);
    auto first = dynamicTile("ID-64-32-2");
    ASSERT_TRUE(first);
    ASSERT_EQ(factory->requests.size(), 1u);
    const ActorFactory::ActorRequest& request = factory->requests.front();
    EXPECT_EQ(request.ID, 100000000);
    EXPECT_EQ(request.groupID, 1);
    EXPECT_EQ(request.x, 64);
    EXPECT_EQ(request.y, 32);
    EXPECT_EQ(request.layerID, 2);
    EXPECT_EQ(request.width, 32);
    EXPECT_EQ(request.height, 32);
    EXPECT_TRUE(request.isStatic);
    EXPECT_FALSE(request.visible);
    EXPECT_EQ(request.name, "Terrain");
    EXPECT_EQ(request.physicsMode, 0);
    ASSERT_TRUE(request.shape);
    EXPECT_EQ(terrain->list(), std::vector<std::shared_ptr<SceneActor>>{first});

    // Set again without removing: the old collider goes, one stays.
    ScriptTiles::setTileAt(1, 2, back, TILESET, SOLID);
    EXPECT_EQ(engine().dynamicTiles->size(), 1);
    auto second = dynamicTile("ID-64-32-2");
    EXPECT_NE(second, first);
    // Replacing a collider must clear up all three places that know it: the actor is destroyed,
    // the table entry points to the new one, and the group lists the new one alone.
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(terrain->list(), std::vector<std::shared_ptr<SceneActor>>{second});

    engine().tileUpdated = false;
    ScriptTiles::removeTileAt(1, 2, back);
    EXPECT_TRUE(second->destroyed);
    EXPECT_EQ(engine().dynamicTiles->size(), 0);
    EXPECT_TRUE(terrain->list().empty());
    EXPECT_EQ(back->tiles->getTileAt(1, 2), nullptr);
    EXPECT_TRUE(engine().tileUpdated);
}

TEST_F(ScriptTilesTest, TheShapeTemplateIsFittedToTheSceneTilesAndLeftAsItIs) {
    // At 10 pixels to a unit, tiles of 64 by 16 pixels need half sizes of 3.2 and 0.8, so the
    // template of 1.6 by 1.6 is doubled in width and halved in height.
    engine().scene->tileWidth = 64;
    engine().scene->tileHeight = 16;
    ScriptTiles::setTileAt(2, 3, front, TILESET, SOLID);
    ASSERT_EQ(factory->requests.size(), 1u);
    auto shape = std::dynamic_pointer_cast<b2PolygonShape>(factory->requests.front().shape);
    ASSERT_TRUE(shape);
    b2AABB box;
    shape->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // Box2D widens a polygon's bounding box by this radius on each side, so it is taken off before
    // comparing with the plain half sizes.
    const float skin = shape->m_radius;
    EXPECT_NEAR(box.upperBound.x - skin, 3.2, 1e-4);
    EXPECT_NEAR(box.upperBound.y - skin, 0.8, 1e-4);
    EXPECT_EQ(factory->requests.front().width, 64);
    // Column 3 times 64 is 192 and row 2 times 16 is 32, so the key also follows the changed tile
    // size.
    EXPECT_TRUE(dynamicTile("ID-192-32-1"));
    // All tiles with this collision ID share the template, so fitting it in place would distort
    // the next collider. SetAsBox puts the lower corner at vertex 0 and the opposite one at vertex
    // 2.
    EXPECT_NEAR(GameModel::instance->shapes[1]->m_vertices[0].x, -1.6, 1e-6) << "the template is unchanged";
    EXPECT_NEAR(GameModel::instance->shapes[1]->m_vertices[2].y, 1.6, 1e-6);
}

TEST_F(ScriptTilesTest, TilesThatCannotHaveAColliderGetNone) {
    // A collision ID the game has no shape for: the tile, but no collider.
    ScriptTiles::setTileAt(0, 0, front, TILESET, UNSHAPED);
    EXPECT_EQ(front->tiles->getTileAt(0, 0), tileset->tiles[UNSHAPED]);
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"No collision shape 5; the tile gets no collider."});
    // A cell outside the grid holds nothing, so nothing could remove its collider.
    ScriptTiles::setTileAt(5, 0, front, TILESET, SOLID);
    ScriptTiles::setTileAt(0, -1, front, TILESET, SOLID);
    EXPECT_TRUE(factory->requests.empty());
    EXPECT_EQ(engine().dynamicTiles->size(), 0);
    // Tiles of no height flatten the template: Box2D never sees it.
    traces.clear();
    engine().scene->tileHeight = 0;
    ScriptTiles::setTileAt(1, 1, front, TILESET, SOLID);
    EXPECT_EQ(front->tiles->getTileAt(1, 1), tileset->tiles[SOLID]);
    EXPECT_TRUE(factory->requests.empty());
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"Polygon with 4 vertices has no area; shape skipped."});
}

TEST_F(ScriptTilesTest, MissingTilesetsAndTileIDsHaveADefinedOutcome) {
    front->tiles->setTileAt(0, 1, tileset->tiles[PLAIN]);
    // The tileset is looked up before the cell is touched. If that fails, the old tile stays and
    // tileUpdated is not raised.
    ScriptTiles::setTileAt(0, 1, front, 77, PLAIN);
    EXPECT_EQ(front->tiles->getTileAt(0, 1), tileset->tiles[PLAIN]) << "an unknown tileset changes nothing";
    EXPECT_FALSE(engine().tileUpdated);
    EXPECT_EQ(traces.texts(), std::vector<std::string>{"Tileset 77 does not exist; the tile at row 0, column 1 is left as it is."});
    // This resource exists but is of another type, and the cell is left alone just as for an
    // unknown ID.
    harness.content->resources[78] = std::make_shared<com::tessary::models::Resource>(78, "Not a tileset", 0);
    ScriptTiles::setTileAt(0, 1, front, 78, PLAIN);
    EXPECT_EQ(front->tiles->getTileAt(0, 1), tileset->tiles[PLAIN]);

    // The tileset has four tiles with IDs 0 to 3, so both values miss. Unlike an unknown tileset,
    // an unknown tile ID empties the cell and counts as a change, which is why each round puts the
    // plain tile back first.
    for (int tileID : {4, -1}) {
        front->tiles->setTileAt(0, 1, tileset->tiles[PLAIN]);
        engine().tileUpdated = false;
        ScriptTiles::setTileAt(0, 1, front, TILESET, tileID);
        EXPECT_EQ(front->tiles->getTileAt(0, 1), nullptr) << "tile ID " << tileID << " clears the cell";
        EXPECT_TRUE(engine().tileUpdated);
    }

    // Layers without tiles take nothing.
    ScriptTiles::setTileAt(0, 1, std::make_shared<RegularLayer>(), TILESET, PLAIN);
    ScriptTiles::setTileAt(0, 1, nullptr, TILESET, PLAIN);
    ScriptTiles::removeTileAt(0, 1, nullptr);
}

TEST_F(ScriptTilesTest, RemovingFromAnEmptyCellChangesNothing) {
    ScriptTiles::setTileAt(1, 2, back, TILESET, SOLID);
    engine().tileUpdated = false;
    // The cell at row 1, column 2 is empty in front while the back layer has a tile there. Removal
    // goes by layer as well as by cell, so the back layer's collider must survive.
    ScriptTiles::removeTileAt(1, 2, front);
    ScriptTiles::removeTileAt(1, 3, back);
    EXPECT_FALSE(engine().tileUpdated);
    EXPECT_EQ(engine().dynamicTiles->size(), 1);
    EXPECT_FALSE(dynamicTile("ID-64-32-2")->destroyed);
}

TEST_F(ScriptTilesTest, AnimatedTilesJoinTheEngineOnce) {
    // The count is compared with its value before the calls, so the check does not depend on what
    // the engine's list already holds.
    const auto before = engine().animatedTiles.size();
    ScriptTiles::setTileAt(0, 0, front, TILESET, ANIMATED);
    ScriptTiles::setTileAt(0, 1, back, TILESET, ANIMATED);
    ScriptTiles::setTileAt(0, 2, back, TILESET, PLAIN);
    // The same tile object was placed in two layers but is entered once, because the list holds
    // tiles and not cells. The plain tile adds nothing.
    ASSERT_EQ(engine().animatedTiles.size(), before + 1);
    EXPECT_EQ(engine().animatedTiles.back(), tileset->tiles[ANIMATED]);
    // Without its strip it cannot animate.
    engine().animatedTiles.clear();
    tileset->tiles[ANIMATED]->pixels = nullptr;
    ScriptTiles::setTileAt(0, 0, front, TILESET, ANIMATED);
    EXPECT_TRUE(engine().animatedTiles.empty());
}

TEST_F(ScriptTilesTest, SimplePhysicsMarksAndClearsTheCollisionGrid) {
    // This switch is static and affects other tests, so it is set back at the end. The checks in
    // between are EXPECTs, which do not leave the function early when they fail.
    Engine::NO_PHYSICS = true;
    // The grid covers 10 by 5 tiles of 32 pixels, the same as the layer. Its cells are pairs of
    // column and row, so the tile at row 1, column 2 is marked as 2, 1.
    auto grid = std::make_shared<FakeGrid>(320, 160, 32, 32);
    back->tiles->grid = grid;
    ScriptTiles::setTileAt(1, 2, back, TILESET, SOLID);
    ScriptTiles::setTileAt(1, 3, back, TILESET, PLAIN);
    EXPECT_EQ(grid->cells, (std::set<std::pair<int, int>>{{2, 1}}));
    ScriptTiles::removeTileAt(1, 2, back);
    EXPECT_TRUE(grid->cells.empty());
    EXPECT_TRUE(factory->requests.empty());
    EXPECT_EQ(engine().dynamicTiles->size(), 0);
    ScriptTiles::setTileAt(1, 2, front, TILESET, SOLID);  // a layer without a grid
    EXPECT_TRUE(factory->requests.empty());
    Engine::NO_PHYSICS = false;
}

TEST_F(ScriptTilesTest, TheTileBehindAContactDependsOnWhichSideIsTheTile) {
    auto left = std::make_shared<Tile>(5, 1, "left", 0, std::vector<int>{0}, nullptr, nullptr, tileset);
    auto right = std::make_shared<Tile>(6, 1, "right", 0, std::vector<int>{0}, nullptr, nullptr, tileset);
    // In row 0, left covers x 32 to 64 and right x 64 to 96, so they meet at pixel 64. Below
    // right, in row 1, left appears again, so the edge at y 32 can be tested in the same way.
    back->tiles->setTileAt(0, 1, left);
    back->tiles->setTileAt(0, 2, right);
    back->tiles->setTileAt(1, 2, left);
    front->tiles->setTileAt(0, 2, tileset->tiles[PLAIN]);  // no collision: passed over
    struct Case {
        double x, y, nx, ny;
        bool thisTile, otherTile;
        TilePtr expected;
    };
    // Physics units: x 6.4 is pixel 64, normal (1, 0) is (10, 0) in pixels.
    const Case cases[] = {
        {6.4, 1.6, 1, 0, true, false, left},      {6.4, 1.6, 1, 0, false, true, right},
        {6.4, 1.6, 1, 0, false, false, nullptr},  {6.4, 1.6, 1, 0, true, true, left},
        {6.4, 1.6, -1, 0, false, true, left},     {6.46, 1.6, 1, 0, true, false, right},
        {7.0, 3.2, 0, 1, true, false, right},     {7.0, 3.2, 0, 1, false, true, left},
        {6.396, 1.6, 0.04, 0, true, false, right}, {40, 1.6, 1, 0, false, true, nullptr},
    };
    // On an edge the normal decides. At pixel 64 with a normal along x, this side is left and the
    // other side is right, and the reversed normal swaps them. Pixel 64.6 is inside column 2 and
    // gives right even for this side. The last case is at pixel 400, outside the 320-pixel layer.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " normal " << c.nx << "," << c.ny << " this " << c.thisTile
                                        << " other " << c.otherTile);
        auto event = std::make_shared<Collision>();
        // These flags say which partner of the contact is a tile. With both set, this side is
        // answered; with neither, the result is null.
        event->thisCollidedWithTile = c.thisTile;
        event->otherCollidedWithTile = c.otherTile;
        auto point = std::make_shared<CollisionPoint>(c.x, c.y, c.nx, c.ny);
        EXPECT_EQ(ScriptTiles::getTileForCollision(event, point), c.expected);
        EXPECT_EQ(ScriptTiles::getTileDataForCollision(event, point), c.expected ? c.expected->metadata : "");
    }
    EXPECT_EQ(ScriptTiles::getTileForCollision(nullptr, std::make_shared<CollisionPoint>()), nullptr);
}

TEST_F(ScriptTilesTest, TheFunctionsAreScriptStaticsByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    ASSERT_TRUE(cls);
    // A layer travels in a Dynamic as a plain object pointer, and the function called by name has
    // to turn it back into a layer.
    const rt::Dynamic layer(std::static_pointer_cast<rt::Object>(back));
    cls->getStaticFunction("setTileAt")->call({rt::Dynamic(1), rt::Dynamic(2), layer, rt::Dynamic(TILESET), rt::Dynamic(SOLID)});
    // Leaving out the third argument asks all interactive layers, as the C++ call with two
    // arguments does.
    EXPECT_EQ(cls->getStaticFunction("tileCollisionAt")->call({rt::Dynamic(1), rt::Dynamic(2)}), rt::Dynamic(true));
    EXPECT_EQ(cls->getStaticFunction("getTileAt")->call({rt::Dynamic(1), rt::Dynamic(2), layer}), rt::Dynamic(tileset->tiles[SOLID]));
    EXPECT_EQ(cls->getStaticFunction("getTilePosition")->call({rt::Dynamic(0), rt::Dynamic(63.9)}), rt::Dynamic(1));
    cls->getStaticFunction("removeTileAt")->call({rt::Dynamic(1), rt::Dynamic(2), layer});
    EXPECT_EQ(engine().dynamicTiles->size(), 0);
    // A shape has no by-name form.
    cls->getStaticFunction("createDynamicTile")->call({rt::Dynamic(), rt::Dynamic(0), rt::Dynamic(0), rt::Dynamic(1), rt::Dynamic(32),
                                                       rt::Dynamic(32)});
    EXPECT_EQ(engine().dynamicTiles->size(), 0);
    EXPECT_EQ(traces.texts().back(), "createDynamicTile needs a collision shape, which cannot be passed by name; nothing made.");
}

// Stands in for the actor the program's factory makes of a tile's request: a
// static body of the one shape in the test's world, gone with the actor.
class ColliderActor final : public rt::Object, public SceneActor {
public:
    // The world is kept by reference and owns the body, so it must outlive this actor. Dropping
    // the actor without destroy() would leave the body in the world.
    ColliderActor(com::tessary::engine::Box2DWorld& world, const ActorFactory::ActorRequest& request) : world_(world) {
        ID = request.ID;
        groupID = request.groupID;
        if (!request.shape) return;  // the scene's camera
        b2BodyDef def;
        // The request gives the top left corner in pixels, but the body is placed by its centre.
        // For a tile at 64, 32 this is (64 + 16) / 10 = 8.0 and (32 + 16) / 10 = 4.8.
        def.position.Set(static_cast<float>((request.x + request.width / 2) / Engine::physicsScale),
                         static_cast<float>((request.y + request.height / 2) / Engine::physicsScale));
        // A body definition is static unless told otherwise, so gravity does not move the tile.
        body_ = world.world().CreateBody(&def);
        // Box2D copies the shape into the fixture, so the request's shape need not live on.
        body_->CreateFixture(request.shape.get(), 1);
    }
    void destroy() override {
        if (body_) world_.destroyBody(body_);
        // Clearing the pointer keeps a second destroy() from handing the same body to the world
        // again, and makes hasBody() answer false.
        body_ = nullptr;
        destroyed = true;
    }
    bool hasBody() const override { return body_; }
    bool isBodyActive() const override { return body_; }
    void innerUpdate(double, bool) override {}
    void updateDrawingMatrix() override {}
    void setLocation(double, double) override {}
    void pause() override {}
    void unpause() override {}
    bool animationNeedsUpdate() const override { return false; }
    void showAnimationFrame(bool) override {}

private:
    com::tessary::engine::Box2DWorld& world_;
    b2Body* body_ = nullptr;
};

class ColliderFactory final : public ActorFactory {
public:
    explicit ColliderFactory(com::tessary::engine::Box2DWorld& world) : world_(world) {}
    com::tessary::engine::SceneActorPtr createActor(const ActorRequest& request) override {
        return std::make_shared<ColliderActor>(world_, request);
    }
    // Group membership has no part in the falling box, so this does nothing.
    void addToGroup(int, const com::tessary::engine::SceneActorPtr&) override {}

private:
    com::tessary::engine::Box2DWorld& world_;
};

TEST(ScriptTilesPhysics, ABoxRestsOnAPlacedTileAndFallsThroughOnceItIsRemoved) {
    EngineStatics statics;
    // Gravity is positive in y, so y grows downwards as on the screen. The world is declared
    // before the harness and is therefore destroyed after it, as the actors and the factory refer
    // to it.
    com::tessary::engine::Box2DWorld world(b2Vec2(0, 10), b2AABB{b2Vec2(0, 0), b2Vec2(0, 0)});
    EngineHarness harness(false);
    harness.content->scenes[1]->tileWidth = harness.content->scenes[1]->tileHeight = 32;
    harness.actors = std::make_shared<ColliderFactory>(world);
    harness.start();
    auto template32 = std::make_shared<b2PolygonShape>();
    template32->SetAsBox(1.6f, 1.6f);
    GameModel::instance->shapes[1] = template32;
    auto tileset = plainTileset(TILESET, 2, 2, 32, 2);
    tileset->tiles[SOLID]->collisionID = 1;
    harness.content->resources[TILESET] = tileset;
    auto tiles = std::make_shared<TileLayer>(2, 0, harness.engine->scene, 10, 5);
    auto layer = std::make_shared<Layer>(2, "Main", 0, 1, 1, 1, rt::Dynamic(), tiles);

    // A 10-pixel box above column 2, row 1 (x 64 to 96, y 32 to 64).
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The centre is at pixel 80, 10 and the box is 10 pixels wide, so it covers x 75 to 85, well
    // within the tile's 64 to 96, and starts above it.
    def.position.Set(8.0f, 1.0f);
    b2Body* box = world.world().CreateBody(&def);
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&square, 1);
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) world.step(0.01, 3, 3);
    };

    ScriptTiles::setTileAt(1, 2, layer, TILESET, SOLID);
    ASSERT_EQ(harness.engine->dynamicTiles->size(), 1);
    // These are 2 seconds. The fall of 1.7 units takes about 0.6 seconds, which leaves the rest
    // for the box to settle.
    run(200);
    // The tile's top is at 3.2 units and the box is 0.5 from centre to edge, so its centre rests
    // at 2.7.
    EXPECT_NEAR(box->GetPosition().y, 2.7, 0.05) << "resting on the tile's top at y 32";
    EXPECT_NEAR(box->GetLinearVelocity().y, 0, 0.05);

    ScriptTiles::removeTileAt(1, 2, layer);
    EXPECT_EQ(harness.engine->dynamicTiles->size(), 0);
    // Counted before the next step: the collider's body leaves the world during removeTileAt
    // itself.
    EXPECT_EQ(world.world().GetBodyCount(), 2) << "the box and the world's ground body";
    run(100);
    // One second of free fall under a gravity of 10 covers about 5 units, so the box would be near
    // 7.7 by now. Had the tile's body stayed, the box would still be at 2.7.
    EXPECT_GT(box->GetPosition().y, 4.0) << "through where the tile was";
}

TEST(ScriptTilesNames, ATilesetIDByNameIsOnlyATilesets) {
    ContentFiles files;
    // The actor type and its sprite share one name and neither is a tileset, so a name that exists
    // still gives -1 unless it belongs to a tileset.
    auto hero = files.resource<com::tessary::io::tdx::actortype::TdxActorType>(1, "Hero");
    hero->setSprite(2);
    hero->setEventSnippetID(-1);
    files.resource<com::tessary::io::tdx::actortype::TdxSprite>(2, "Hero")->setDefaultAnimation(0);
    auto ground = files.resource<com::tessary::io::tdx::scene::TdxTileset>(7, "Ground");
    ground->setAcross(1);
    ground->setDown(1);
    ground->setTileWidth(32);
    ground->setTileHeight(32);
    ground->createTiles(0);
    files.install();
    EngineStatics statics;
    rt::TraceCapture traces;
    EXPECT_EQ(ScriptTiles::getTilesetIDByName("Ground"), 7);
    EXPECT_EQ(ScriptTiles::getTilesetIDByName("Hero"), -1) << "an actor type's name";
    EXPECT_EQ(ScriptTiles::getTilesetIDByName("Nowhere"), -1);
}

}  // namespace

}  // namespace script_tiles_test
