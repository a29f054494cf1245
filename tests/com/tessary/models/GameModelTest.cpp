// The game model from a written game file: groups and the collision table
// in both physics modes, tile collision shapes, autotile formats, game
// attribute defaults, the scene list, and atlas loading through the
// registry.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/game/TdxCollisionGroup.h"
#include "com/tessary/io/tdx/game/TdxCollisionPair.h"
#include "com/tessary/io/tdx/game/TdxCollisionShape.h"
#include "com/tessary/io/tdx/game/autotile/TdxAutotileFormat.h"
#include "com/tessary/io/tdx/game/autotile/TdxCorners.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/CollisionGroupDef.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/GroupDef.h"
#include "com/tessary/models/Resource.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>

namespace game_model_test {

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx::game;
using com::tessary::models::GameModel;
using testsupport::ContentFiles;

class GameModelTest : public ::testing::Test {
protected:
    // The flag is static, so leaving it set would put the following tests into simple physics
    // mode, where the pairs differ.
    void TearDown() override { Engine::NO_PHYSICS = false; }

    void groups(std::vector<int> ids) {
        // The list is created with its final size and then filled by one next() call for each
        // record. The other record lists in these tests are written the same way.
        auto& list = files.gameRecord->createGroups(static_cast<int>(ids.size()));
        for (int id : ids) {
            auto& g = list.next<TdxCollisionGroup>();
            g.setId(id);
            g.setName("G" + std::to_string(id));
        }
    }
    void pairs(std::vector<std::pair<int, int>> ps) {
        auto& list = files.gameRecord->createCgroups(static_cast<int>(ps.size()));
        for (auto [a, b] : ps) {
            auto& p = list.next<TdxCollisionPair>();
            p.setGroup1(a);
            p.setGroup2(b);
        }
    }
    // Building the model reads the game record, so groups, pairs and other records have to be
    // written before this call.
    std::shared_ptr<GameModel> model() {
        files.install();
        return GameModel::get();
    }
    // Returns a copy of the static table, so the checks do not depend on the model's own storage.
    static std::vector<std::vector<bool>> table() { return *GameModel::collisionMap; }

    ContentFiles files;
};

TEST_F(GameModelTest, PhysicsModeTableHoldsOnlyThePairsCells) {
    groups({4, 5, 6, 7});
    pairs({{5, 2}});
    auto m = model();
    // The groups are indexed by position, not by ID. Four groups from the file give nine in all,
    // because the model adds its own, among them Regions with ID -2 at index 4 and Actors at index
    // 8.
    ASSERT_EQ(m->groups.size(), 9u);
    EXPECT_EQ(m->groups[4]->ID, -2);
    EXPECT_EQ(m->groups[4]->name, "Regions");
    EXPECT_EQ(m->groups[8]->name, "Actors");
    auto t = table();
    // The side of the table is the highest group ID plus one, here 7 + 1. The single pair {5, 2}
    // sets both [5][2] and [2][5], and every other cell stays false.
    ASSERT_EQ(t.size(), 8u);
    for (int a = 0; a < 8; ++a) {
        ASSERT_EQ(t[a].size(), 8u);
        for (int b = 0; b < 8; ++b) EXPECT_EQ(t[a][b], (a == 5 && b == 2) || (a == 2 && b == 5)) << a << "," << b;
    }
    EXPECT_EQ(m->groupsCollidesWith, (std::map<int, std::vector<int>>{{5, {2}}, {2, {5}}}));
    EXPECT_TRUE(GameModel::collides(2, 5));
    // IDs outside the table, such as 9 in a table of 8 or the negative ID of the regions, answer
    // false instead of indexing past its edge.
    EXPECT_FALSE(GameModel::collides(5, 9));
    EXPECT_FALSE(GameModel::collides(-2, 5));
}

TEST_F(GameModelTest, SimplePhysicsPairsEveryGroupWithTheRegions) {
    Engine::NO_PHYSICS = true;
    auto m = model();
    auto t = table();
    ASSERT_EQ(t.size(), 4u);
    // The regions' ID of -2 has no row or column, so the pairs made in this mode leave all cells
    // false and show up only in groupsCollidesWith and collisionGroups.
    for (auto& row : t)
        for (bool cell : row) EXPECT_FALSE(cell);
    EXPECT_EQ(m->groupsCollidesWith, (std::map<int, std::vector<int>>{
                                         {-2, {-2, -2, 0, 1, 2, 3}}, {0, {-2}}, {1, {-2}}, {2, {-2}}, {3, {-2}}}));
    // Five pairs: the regions with themselves, then with each of the groups 0 to 3. The self pair
    // is entered once for each side, which is why -2 stands twice at the head of its own list
    // above.
    ASSERT_EQ(m->collisionGroups.size(), 5u);
    EXPECT_EQ(m->collisionGroups[0]->group1, -2);
    EXPECT_EQ(m->collisionGroups[0]->group2, -2);
}

TEST_F(GameModelTest, ASelfPairIsListedTwiceAndRepeatsChangeNoCell) {
    groups({4});
    // Each pair adds an entry to the lists of both its groups, without looking for duplicates. So
    // {4, 4} puts 4 into its own list twice, and the repeated {1, 3} gives group 1 the list 3, 3.
    pairs({{4, 4}, {1, 3}, {1, 3}, {9, 2}});
    auto m = model();
    EXPECT_EQ(m->groupsCollidesWith[4], (std::vector<int>{4, 4}));
    EXPECT_EQ(m->groupsCollidesWith[1], (std::vector<int>{3, 3}));
    EXPECT_EQ(m->groupsCollidesWith[9], (std::vector<int>{2}));  // outside the table: listed, no cell
    auto t = table();
    EXPECT_TRUE(t[4][4]);
    EXPECT_TRUE(t[3][1]);
    // Only the groups set the size: the highest group ID is 4, so the side is 5, and the 9 named
    // by a pair does not widen the table.
    EXPECT_EQ(t.size(), 5u);
}

TEST_F(GameModelTest, GroupIdsBeyondTheTableLimitAreRefused) {
    // The table grows with the square of the highest ID, so this one would ask for about 4 * 10^18
    // cells. The model refuses it with an error that names the ID.
    groups({2000000000});
    files.install();
    try {
        GameModel::get();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("2000000000"), std::string::npos);
    }
    // A build that throws leaves no instance behind, so later code cannot pick up a half-built
    // model.
    EXPECT_FALSE(GameModel::instance);
}

TEST_F(GameModelTest, CollisionShapesAreScaledAndWound) {
    auto& shapes = files.gameRecord->createShapes(2);
    std::vector<std::vector<std::pair<double, double>>> pts = {{{1, 2}, {3, 4}, {5, 0}}, {{0, 0}, {1, 1}}};
    for (int i = 0; i < 2; ++i) {
        auto& s = shapes.next<TdxCollisionShape>();
        s.setId(i + 1);
        auto& list = s.createPoints(static_cast<int>(pts[i].size()));
        for (auto [x, y] : pts[i]) {
            auto& p = list.next<io::tdx::shape::TdxPoint>();
            p.setX(x);
            p.setY(y);
        }
    }
    rt::TraceCapture traces;
    auto m = model();
    ASSERT_EQ(m->shapes.size(), 1u);  // the two-point shape is traced and left out
    EXPECT_EQ(traces.lines().size(), 1u);
    // Shapes are keyed by their ID, so the first record is found under 1.
    auto& poly = *m->shapes[1];
    ASSERT_EQ(poly.m_count, 3);
    std::vector<std::pair<float, float>> got;
    for (int i = 0; i < 3; ++i) got.emplace_back(poly.m_vertices[i].x, poly.m_vertices[i].y);
    // The polygon may hold its vertices in another order than the file, so they are sorted by x
    // before they are compared. Coordinates are multiplied by 3.1: (1, 2) becomes (3.1, 6.2) and
    // (3, 4) becomes (9.3, 12.4).
    std::sort(got.begin(), got.end());
    EXPECT_NEAR(got[0].first, 3.1, 1e-5);
    EXPECT_NEAR(got[0].second, 6.2, 1e-5);
    EXPECT_NEAR(got[1].first, 9.3, 1e-5);
    EXPECT_NEAR(got[1].second, 12.4, 1e-5);
    EXPECT_NEAR(got[2].first, 15.5, 1e-5);
}

// A point no float can hold once scaled (the data fuzz entry's 1e31 shape
// made Box2D assert) refuses the game file naming the shape and the field.
TEST_F(GameModelTest, CollisionShapePointsBeyondTheShapeRangeAreRefusedNamingTheFile) {
    // The three values are one far too large, one just past the negative limit, and NaN. NaN
    // compares false with any limit, so a plain "greater than" check would let it through.
    for (const double far : {1.5e31, -1000001.0, std::nan("")}) {
        SCOPED_TRACE(far);
        ContentFiles game;
        auto& s = game.gameRecord->createShapes(1).next<TdxCollisionShape>();
        s.setId(7);
        auto& list = s.createPoints(3);
        // Only the x of the last point is bad, so the whole shape has to be checked and not just
        // its first point.
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {far, 5}}) {
            auto& p = list.next<io::tdx::shape::TdxPoint>();
            p.setX(x);
            p.setY(y);
        }
        game.install();
        try {
            GameModel::get();
            ADD_FAILURE() << "accepted";
        } catch (const rt::ScriptError& e) {
            // An rfind from position 0 that returns 0 means that the message starts with this
            // text.
            EXPECT_EQ(e.message().rfind("Collision shape 7: point x ", 0), 0u) << e.message();
            // The test's file is served as game.tdx, the program's as assets/data/game.tdx.
            EXPECT_NE(e.message().find("is beyond 1000000 pixels in game.tdx"), std::string::npos) << e.message();
        }
    }
}

TEST_F(GameModelTest, AutotileFormatsCountDistinctCornerSets) {
    struct Format {
        int id;
        int corners;
        std::function<int(int)> flag;
        int flagCount;
    };
    // The flags hold 256 entries, each the index of a corner record. Format 4 names record 5
    // although it has only one, and format 5 stops after 10 entries.
    std::vector<Format> formats = {{1, 1, [](int) { return 0; }, 256},
                                   {2, 2, [](int i) { return i % 2; }, 256},
                                   {3, 2, [](int i) { return i < 255 ? 0 : 1; }, 256},  // equal corner records
                                   {4, 1, [](int i) { return i == 7 ? 5 : 0; }, 256},   // flag out of range
                                   {5, 1, [](int) { return 0; }, 10}};                  // too few flags
    auto& list = files.gameRecord->createAutotileFormats(static_cast<int>(formats.size()));
    for (auto& f : formats) {
        auto& r = list.next<autotile::TdxAutotileFormat>();
        r.setId(f.id);
        r.setName("F" + std::to_string(f.id));
        r.setAcross(4);
        r.setDown(6);
        auto& cl = r.createCorners(f.corners);
        for (int k = 0; k < f.corners; ++k) {
            auto& c = cl.next<autotile::TdxCorners>();
            // Every corner record gets the same content, so records can be told apart by their
            // index only.
            c.getTopRight().setX(1);
        }
        auto& flags = r.createFlags(f.flagCount);
        for (int i = 0; i < f.flagCount; ++i) flags.writeInt(f.flag(i));
    }
    rt::TraceCapture traces;
    auto m = model();
    // One trace line for each refused format, 4 and 5. They are left out and looked up as null,
    // while the other formats still load.
    EXPECT_EQ(traces.lines().size(), 2u);
    EXPECT_FALSE(m->getAutotileFormat(4));
    EXPECT_FALSE(m->getAutotileFormat(5));
    auto one = m->getAutotileFormat(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->autotileArrayLength, 1);
    EXPECT_EQ(one->tilesAcross, 4);
    EXPECT_EQ(one->animIndex.size(), 256u);
    auto two = m->getAutotileFormat(2);
    EXPECT_EQ(two->autotileArrayLength, 2);
    // Entry 3 holds 3 % 2 = 1. Entry 255 holds 1 as well, in this format and in format 3, and 1 is
    // the default index expected of both.
    EXPECT_EQ(two->animIndex[3], 1);
    EXPECT_EQ(two->defaultAnimationIndex, 1);
    EXPECT_EQ(two->animCorners.size(), 2u);
    auto three = m->getAutotileFormat(3);
    // The second record is named by entry 255 alone and equals the first in content, yet it counts
    // as a set of its own: the length goes by index, not by value.
    EXPECT_EQ(three->autotileArrayLength, 2);
    EXPECT_EQ(three->defaultAnimationIndex, 1);
    EXPECT_EQ(three->animCorners[0]->toString(), three->animCorners[1]->toString());
}

TEST_F(GameModelTest, GameAttributeDefaultsAndTheSceneList) {
    auto& attrs = files.gameRecord->createGameAttributes(3);
    // The key Lives comes twice. The later value 5 replaces 3, and the key is listed once.
    for (auto [k, v] : std::vector<std::pair<std::string, rt::Dynamic>>{{"Lives", 3}, {"Name", "Bram"}, {"Lives", 5}}) {
        auto& e = attrs.next<io::tdx::snippet::TdxMapElement>();
        e.setKey(k);
        e.setValue(v);
    }
    files.sceneHeaders = {{0, "Title"}, {4, "Level 1"}, {4, "Level 1b"}};
    auto m = model();
    EXPECT_EQ(m->gameAttributes->keys(), (std::vector<rt::Dynamic>{"Lives", "Name"}));
    EXPECT_EQ(m->gameAttributes->get("Lives"), rt::Dynamic(5));
    // The game record is let go once the model is built. Scenes are not part of that step and stay
    // empty until loadScenes() is called.
    EXPECT_FALSE(Data::get()->gameTdx);
    EXPECT_TRUE(m->scenes.empty());
    m->loadScenes();
    EXPECT_FALSE(Data::get()->sceneListTdx);
    // Two headers share ID 4, so three headers give two scenes and the later name wins.
    ASSERT_EQ(m->scenes.size(), 2u);
    auto s = m->getScene(4);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Level 1b");
    EXPECT_EQ(s->getID(), 4);
    // The scene is made from its header alone, so it has a name and an ID but no size and no
    // layers yet.
    EXPECT_EQ(s->sceneWidth, 0);
    EXPECT_FALSE(s->layers);
    EXPECT_EQ(s->currW, 0);
    // The first call let go of the scene list, so loading is a one-time step and a second call
    // throws.
    EXPECT_THROW(m->loadScenes(), rt::ScriptError);
}

// Counts the registry's calls.
class CountingResource : public models::Resource {
public:
    CountingResource(int id, int atlas) : Resource(id, "Counter", atlas) {}
    // Both overrides only count and do not call the base class, so no graphics files are needed.
    void loadGraphics() override { ++loads; }
    void unloadGraphics() override { ++unloads; }
    int loads = 0, unloads = 0;
};

TEST_F(GameModelTest, AtlasLoadsReachEveryMemberOnce) {
    auto& atlases = files.gameRecord->createAtlases(2);
    auto& a = atlases.next<TdxAtlas>();
    a.setId(3);
    a.setName("World");
    auto& members = a.createMembers(3);
    for (int id : {20, 21, 22}) members.writeInt(id);
    auto& all = atlases.next<TdxAtlas>();
    all.setId(4);
    all.setName("Always");
    // An atlas marked for all scenes is active as soon as the model is built, while the other one
    // waits for loadAtlas().
    all.setAllScenes(true);
    auto m = model();
    EXPECT_TRUE(m->getAtlas(4)->active);
    EXPECT_FALSE(m->getAtlas(3)->active);
    auto data = Data::get();
    auto r20 = std::make_shared<CountingResource>(20, 3);
    auto r21 = std::make_shared<CountingResource>(21, 3);
    data->resources->set(20, r20);
    data->resources->set(21, r21);
    // An actor type passes its atlas's calls on to its sprite.
    data->resources->set(22, std::make_shared<models::actor::ActorType>(22, 3, "Walker", 0, 21, nullptr,
                                                                        models::physics::BodyDefinition{}, 0, false,
                                                                        false, false));
    rt::TraceCapture traces;
    // The second call in a row still traces its line, but does not reach the members again because
    // the atlas is already active. Unloading twice works the same way.
    data->loadAtlas(3);
    data->loadAtlas(3);
    EXPECT_TRUE(r20->isAtlasActive());
    data->unloadAtlas(3);
    data->unloadAtlas(3);
    // Resource 20 is reached once each way. Resource 21 is reached twice: once as a member of the
    // atlas and once through actor type 22, whose sprite it is.
    EXPECT_EQ(std::vector<int>({r20->loads, r20->unloads, r21->loads, r21->unloads}), std::vector<int>({1, 1, 2, 2}));
    EXPECT_EQ(traces.texts(),
              (std::vector<std::string>{"Load Atlas: 3", "Load Atlas: 3", "Unload Atlas: 3", "Unload Atlas: 3"}));
}

}  // namespace

}  // namespace game_model_test
