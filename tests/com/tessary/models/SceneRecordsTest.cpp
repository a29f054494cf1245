// A scene data file written here, loaded through Scene::load: placements,
// regions, terrain, outlines, joints, layer records and atlases.

#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BlendModes.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/scene/TdxActorInstance.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/layers/TdxColorBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxGradientBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxImageBackground.h"
#include "com/tessary/io/tdx/scene/layers/TdxInteractiveLayer.h"
#include "com/tessary/io/tdx/scene/layers/TdxLayer.h"
#include "com/tessary/io/tdx/scene/physics/TdxHingeJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxRegion.h"
#include "com/tessary/io/tdx/scene/physics/TdxSlidingJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxStickJoint.h"
#include "com/tessary/io/tdx/scene/physics/TdxTerrainRegion.h"
#include "com/tessary/io/tdx/shape/TdxCircle.h"
#include "com/tessary/io/tdx/shape/TdxPoint.h"
#include "com/tessary/io/tdx/shape/TdxPolyRegion.h"
#include "com/tessary/io/tdx/shape/TdxWireframe.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/models/Atlas.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/background/ColorBackground.h"
#include "com/tessary/models/background/GradientBackground.h"
#include "com/tessary/models/physics/JointDefinition.h"
#include "com/tessary/models/scene/ActorInstance.h"
#include "com/tessary/models/scene/Layer.h"
#include "com/tessary/models/scene/RegionDef.h"
#include "com/tessary/models/scene/TerrainDef.h"
#include "com/tessary/models/scene/TileLayer.h"
#include "com/tessary/models/scene/Wireframe.h"
#include "com/tessary/models/scene/layers/BackgroundLayer.h"
#include "com/tessary/utils/LazyMap.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/TileFixtures.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace scene_records_test {

namespace {

using namespace com::tessary;
using namespace com::tessary::io::tdx::scene;
using namespace com::tessary::io::tdx::scene::layers;
using namespace com::tessary::io::tdx::scene::physics;
using namespace com::tessary::io::tdx::shape;
using models::Scene;

using Points = std::vector<std::pair<double, double>>;

// Area of the polygons of a shape list, physics units squared.
double area(const std::vector<std::shared_ptr<b2Shape>>& shapes) {
    // With density 1 a shape's mass equals its area, so Box2D does the measuring. A 6.4 by 3.2
    // rectangle adds 20.48.
    double a = 0;
    for (const auto& s : shapes) {
        b2MassData m;
        s->ComputeMass(&m, 1);
        a += m.mass;
    }
    return a;
}

// rfind with position 0 can match only at the start of the text, so this is a prefix test; each
// match adds 1.
int polyTraces(const rt::TraceCapture& traces) {
    int n = 0;
    for (const auto& t : traces.texts()) n += t.rfind("THE POLY: ", 0) == 0;
    return n;
}

// A test fills the scene record s, which lives on the writer w; finish turns the writer into file
// bytes and loadAgain has a Scene read them back. SetUp supplies the game data the loader looks
// things up in: three atlases, an actor type and a tileset.
class SceneRecordsTest : public ::testing::Test {
protected:
    SceneRecordsTest() { fresh(); }
    // A new scene record, 1000 x 320 pixels with 32-pixel tiles, on a new file.
    void fresh() {
        // Replaces both the writer and the scene record. Records and shapes made before this call
        // belong to the old writer, so they have to be made after it.
        w = tdxwriter::TdxWriter::create(io::tdx::Typedefs::get());
        s = std::make_shared<TdxScene>(w);
        s->allocateNew();
        s->setWidth(1000);
        s->setHeight(320);
        s->setTileWidth(32);
        s->setTileHeight(32);
        // -1 stands for no event snippet; 0 is a real one and would give the scene a behaviour
        // entry.
        s->setEventSnippetID(-1);
    }
    // NO_PHYSICS is static. Resetting it here also covers a test that an ASSERT ends early.
    ~SceneRecordsTest() override { Engine::NO_PHYSICS = false; }

    // Points are in pixels. The shape is returned as a Dynamic because a region's shape field can
    // hold a polygon or a circle.
    rt::Dynamic poly(const Points& pts, int width, int height) {
        auto p = std::make_shared<TdxPolyRegion>(w);
        p->allocateNew();
        p->setWidth(width);
        p->setHeight(height);
        // The list is created with its final length, and the loop then fills exactly that many
        // points.
        auto& list = p->createPoints(static_cast<int>(pts.size()));
        for (auto [x, y] : pts) {
            auto& pt = list.next<TdxPoint>();
            pt.setX(x);
            pt.setY(y);
        }
        return rt::Dynamic(std::static_pointer_cast<rt::Object>(p));
    }
    rt::Dynamic circle(double radius) {
        auto c = std::make_shared<TdxCircle>(w);
        c->allocateNew();
        c->setRadius(radius);
        return rt::Dynamic(std::static_pointer_cast<rt::Object>(c));
    }
    template <class View>
    std::shared_ptr<View> record() {
        // A record on its own, for the joint and layer lists, which mix record types and so are
        // filled with writeObject instead of next.
        auto v = std::make_shared<View>(w);
        v->allocateNew();
        return v;
    }
    static rt::Dynamic value(const std::shared_ptr<::tdx::core::TdxObject>& v) {
        return rt::Dynamic(std::static_pointer_cast<rt::Object>(v));
    }

    // Finishes the file as scene 6.
    void finish() {
        // The root has to be set before finishBuffer closes the file. The 6 in the path matches
        // the id that the loaded Scene is given.
        w->setRootRecord(*TdxScene::TDX_SCENE, s->getAddress());
        files.files["assets/data/scene-6.tdx"] = w->finishBuffer("scene-6.tdx");
    }
    // Reads the file as finish last left it, under the id and path used there.
    std::shared_ptr<Scene> loadAgain() {
        auto scene = std::make_shared<Scene>(6, "Six");
        // An expectation, so the scene is returned even when loading fails and the caller's own
        // checks still run.
        EXPECT_TRUE(scene->load());
        return scene;
    }
    std::shared_ptr<Scene> load() {
        finish();
        return loadAgain();
    }
    // A scene of one region of the shape.
    std::shared_ptr<Scene> loadRegion(const std::function<rt::Dynamic()>& shape) {
        // Starts a new file on every call, so one test can load several regions one after another.
        fresh();
        auto& v = s->createRegions(1).next<TdxRegion>();
        v.setId(1);
        v.setName("R");
        v.setX(100);
        v.setY(50);
        // The shape comes as a function so that it is made here, on the writer fresh has just
        // created. A ready-made value would belong to the previous one.
        v.setShape(shape());
        return load();
    }

    void SetUp() override {
        // Only atlas 2 is marked for all scenes, which matters for the atlas list a scene ends up
        // with. The records are written before install puts the files in place.
        auto& atlases = files.gameRecord->createAtlases(3);
        for (auto [id, all] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}}) {
            auto& a = atlases.next<io::tdx::game::TdxAtlas>();
            a.setId(id);
            a.setName("A");
            a.setAllScenes(all);
        }
        files.install();
        // Resource 1 an actor type of group 3, resource 2 a tileset.
        auto hero = std::make_shared<models::actor::ActorType>();
        hero->ID = 1;
        hero->groupID = 3;
        Data::get()->resources->set(1, rt::Dynamic(std::static_pointer_cast<rt::Object>(hero)));
        // The tileset serves as a resource of the wrong kind: a placement that names it must not
        // become an actor.
        Data::get()->resources->set(2, rt::Dynamic(std::static_pointer_cast<rt::Object>(testsupport::plainTileset(2, 1, 1, 32, 1))));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testsupport::EngineStatics statics;
    testsupport::ContentFiles files;
    std::shared_ptr<tdxwriter::TdxWriter> w;
    std::shared_ptr<TdxScene> s;
};

TEST_F(SceneRecordsTest, PlacementsTakeTheirTypesGroupAndTruncateAngles) {
    struct Placement {
        int aid, type;
        double angle, scaleX, scaleY;
        int groupID;
        bool customized;
    };
    // Placement 1 asks for group 5 but gets its type's 3. Placement 4 names a resource that does
    // not exist and 5 names the tileset, so both are left out; 6 comes after them to show that
    // loading carries on.
    const std::vector<Placement> placements = {
        {1, 1, 45.9, 1, 1, 5, false},  {2, 1, -45.9, 0, 2, 3, false}, {3, 1, 0, -1, 1, 3, true},
        {4, 99, 0, 1, 1, 3, false},    {5, 2, 0, 1, 1, 3, false},     {6, 1, 0, 1, 1, 3, false},
    };
    auto& list = s->createActorInstances(static_cast<int>(placements.size()));
    for (const auto& p : placements) {
        auto& a = list.next<TdxActorInstance>();
        a.setAid(p.aid);
        a.setId(p.type);
        a.setAngle(p.angle);
        a.setScaleX(p.scaleX);
        a.setScaleY(p.scaleY);
        a.setGroupID(p.groupID);
        a.setCustomized(p.customized);
        a.setX(10);
        a.setY(20);
        a.setZ(4);
        // Snippets are read only when customized.
        a.createSnippets(0);
    }
    // Started before the load, as the loader traces while it reads the placements.
    rt::TraceCapture traces;
    auto scene = load();
    ASSERT_TRUE(scene->actors);
    // Six placements less the two that are left out.
    EXPECT_EQ(scene->actors->size(), 4);
    auto at = [&](int aid) { return scene->actors->get(aid).as<models::scene::ActorInstance>(); };
    ASSERT_TRUE(at(1) && at(2) && at(3) && at(6));
    EXPECT_EQ(at(1)->angle, 45);
    EXPECT_EQ(at(1)->groupID, 3);
    // The record's z is the id of the layer the actor stands on.
    EXPECT_EQ(at(1)->layerID, 4);
    EXPECT_EQ(at(1)->x, 10);
    // Angles are cut towards zero: -45.9 becomes -45, where rounding down would give -46.
    EXPECT_EQ(at(2)->angle, -45);
    // A scaleX of 0 puts both scales back to 1, so the recorded scaleY of 2 is lost as well. The
    // negative scaleX of placement 3 is kept.
    EXPECT_EQ(at(2)->scaleX, 1);
    EXPECT_EQ(at(2)->scaleY, 1);
    EXPECT_EQ(at(3)->scaleX, -1);
    // Left null for a placement that is not customized; placement 3 gets a map although it has no
    // snippets.
    EXPECT_FALSE(at(1)->behaviorValues);
    ASSERT_TRUE(at(3)->behaviorValues);
    EXPECT_TRUE(at(3)->isCustomized);
    EXPECT_FALSE(scene->actors->exists(4));
    EXPECT_FALSE(scene->actors->exists(5));
    auto texts = traces.texts();
    // Two placements are left out, but just one trace has this wording.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("not an actor type") != std::string::npos; }),
              1);
}

TEST_F(SceneRecordsTest, EventBehaviourAndAtlasList) {
    struct Case {
        int eventSnippetID;
        bool retain;
        std::vector<int> members, atlases;
    };
    // Atlas 2 serves every scene, 9 is none.
    const std::vector<Case> cases = {
        {0, false, {3, 2, 9, 1, 3}, {3, 1, 3}},
        {-1, true, {3, 1}, {}},
    };
    // In the first case {3, 2, 9, 1, 3} becomes {3, 1, 3}: 2 and 9 are dropped, while order and
    // the repeated 3 are kept. In the second the scene retains the atlases already loaded, so its
    // own list stays empty despite two members.
    for (const Case& c : cases) {
        fresh();
        s->setEventSnippetID(c.eventSnippetID);
        s->setRetainAtlases(c.retain);
        auto& members = s->createAtlasMembers(static_cast<int>(c.members.size()));
        for (int id : c.members) members.writeInt(id);
        auto scene = load();
        ASSERT_TRUE(scene->behaviorValues);
        // The key is the string "0", not the number. The map exists in both cases and is merely
        // empty without a snippet.
        EXPECT_EQ(scene->behaviorValues->exists(std::string("0")), c.eventSnippetID == 0);
        EXPECT_EQ(scene->behaviorValues->size(), c.eventSnippetID == 0 ? 1 : 0);
        EXPECT_EQ(scene->atlases, c.atlases);
        EXPECT_EQ(scene->retainsAtlases, c.retain);
    }
}

TEST_F(SceneRecordsTest, RegionsInSimplePhysicsAreBounds) {
    // The fixture's destructor switches this off again for later tests.
    Engine::NO_PHYSICS = true;
    struct Case {
        std::function<rt::Dynamic()> shape;
        double width, height;
    };
    const std::vector<Case> cases = {{[&] { return poly({{0, 0}, {64, 0}, {64, 32}, {0, 32}}, 64, 32); }, 64, 32},
                                     {[&] { return circle(10); }, 20, 20}};
    for (const Case& c : cases) {
        // A new capture for each case, so every count starts at zero.
        rt::TraceCapture traces;
        auto scene = loadRegion(c.shape);
        auto r = scene->regions->get(1).as<models::scene::RegionDef>();
        ASSERT_TRUE(r && r->simpleBounds);
        // The region stays in pixels here, whereas terrain is converted to physics units.
        EXPECT_EQ(r->x, 100);
        // The bounds are relative to the region, so they start at 0, 0 although the region is at
        // 100, 50. A circle of radius 10 gets a 20 by 20 box.
        EXPECT_EQ(r->simpleBounds->x, 0);
        EXPECT_EQ(r->simpleBounds->y, 0);
        EXPECT_EQ(r->simpleBounds->width, c.width);
        EXPECT_EQ(r->simpleBounds->height, c.height);
        EXPECT_TRUE(r->shapes.empty());
        EXPECT_FALSE(r->shape);
        // No trace means the polygon was never cut into convex pieces in this mode.
        EXPECT_EQ(polyTraces(traces), 0);
    }
}

TEST_F(SceneRecordsTest, RegionsInPhysicsModeAreConvexPiecesWithOneTracePairEach) {
    // A 64 px square lacking one quarter. The inner corner at (32, 32) makes it concave, so it has
    // to be split.
    const Points lShape = {{0, 0}, {64, 0}, {64, 32}, {32, 32}, {32, 64}, {0, 64}};
    Points decagon;
    // A tenth of a full turn, 2 pi / 10 radians. The corners lie on a circle of radius 50 about
    // (50, 50) and so fill the 100 by 100 size.
    const double step = 0.6283185307179586;
    for (int i = 0; i < 10; ++i) decagon.emplace_back(50 + 50 * std::cos(i * step), 50 + 50 * std::sin(i * step));
    struct Case {
        const char* name;
        std::function<rt::Dynamic()> shape;
        int pieces;       // Bayazit's pieces (trace pairs); -1: more than one
        std::size_t shapes;  // Box2D polygons; 0: as many as pieces
        double area;      // physics units squared
    };
    // Ten pixels make one physics unit, so areas in square pixels are divided by 100. The L is 64
    // * 64 * 0.75 / 100 = 30.72; the decagon is ten triangles of half of 50 * 50 * sin(step) each,
    // about 73.47 in all.
    const std::vector<Case> cases = {
        {"convex", [&] { return poly({{0, 0}, {64, 0}, {64, 32}, {0, 32}}, 64, 32); }, 1, 1, 6.4 * 3.2},
        {"L shape", [&] { return poly(lShape, 64, 64); }, -1, 0, 64 * 64 * 0.75 / 100},
        // One convex piece of 10 vertices, fanned into two polygons.
        {"decagon", [&] { return poly(decagon, 100, 100); }, 1, 2, 0.5 * 10 * 50 * 50 * std::sin(step) / 100},
    };
    for (const Case& c : cases) {
        rt::TraceCapture traces;
        auto scene = loadRegion(c.shape);
        auto r = scene->regions->get(1).as<models::scene::RegionDef>();
        ASSERT_TRUE(r) << c.name;
        EXPECT_FALSE(r->simpleBounds);
        const int pairs = polyTraces(traces);
        if (c.pieces > 0) EXPECT_EQ(pairs, c.pieces) << c.name;
        else EXPECT_GT(pairs, 1) << c.name;
        // A piece normally becomes one polygon. The decagon is the exception, with one trace pair
        // but two polygons, since Box2D by default allows at most 8 vertices in a polygon.
        EXPECT_EQ(r->shapes.size(), c.shapes ? c.shapes : static_cast<std::size_t>(pairs)) << c.name;
        ASSERT_FALSE(r->shapes.empty());
        // shape is simply the first of shapes, for code that wants a single one.
        EXPECT_EQ(r->shape, r->shapes.front());
        // The sum catches a piece that is lost or made twice, which the counts alone might not.
        // The tolerance is needed because Box2D computes in floats.
        EXPECT_NEAR(area(r->shapes), c.area, 1e-3) << c.name;
        // A size line follows each "THE POLY: " line.
        auto texts = traces.texts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind("THE POLY: ", 0) == 0) {
                // Guards the i + 1 below when a polygon line is the last one traced.
                ASSERT_LT(i + 1, texts.size());
                EXPECT_EQ(texts[i + 1], std::to_string(scene->currW) + ", " + std::to_string(scene->currH));
            }
    }
    auto round = loadRegion([&] { return circle(10); });
    auto c = std::dynamic_pointer_cast<b2CircleShape>(round->regions->get(1).as<models::scene::RegionDef>()->shape);
    ASSERT_TRUE(c);
    // A radius of 10 px is 1 physics unit.
    EXPECT_FLOAT_EQ(c->m_radius, 1.0f);
    // A shape that is neither is skipped with a trace.
    rt::TraceCapture traces;
    // The number 3 is neither a polygon nor a circle. Loading still completes, the region is
    // missing from the map, and the whole load leaves a single trace.
    auto odd = loadRegion([] { return rt::Dynamic(3); });
    EXPECT_FALSE(odd->regions->exists(1));
    EXPECT_EQ(traces.texts().size(), 1u);
}

TEST_F(SceneRecordsTest, TerrainInPhysicsUnitsAndOutlinesOnlyWithPhysics) {
    auto& list = s->createTerrainRegions(2);
    auto& t = list.next<TdxTerrainRegion>();
    t.setId(1);
    t.setName("T");
    t.setX(100);
    t.setY(50);
    t.setGroupID(4);
    t.setColor(0x123456);
    t.setShape(poly({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 20, 20));
    auto& round = list.next<TdxTerrainRegion>();
    round.setId(2);
    round.setName("C");
    round.setShape(circle(20));
    // createTerrain makes the list of outlines, which load as wireframes; the filled terrain comes
    // from createTerrainRegions above.
    auto& outlines = s->createTerrain(1);
    auto& wf = outlines.next<TdxWireframe>();
    wf.getPosition().setX(5);
    auto& pts = wf.createPoints(3);
    for (auto [x, y] : Points{{0, 0}, {100, 0}, {100, 40}}) {
        auto& p = pts.next<TdxPoint>();
        p.setX(x);
        p.setY(y);
    }
    // The file is finished once and loaded in both modes, so any difference between the passes
    // comes from NO_PHYSICS alone.
    finish();

    for (bool simple : {false, true}) {
        Engine::NO_PHYSICS = simple;
        auto scene = std::make_shared<Scene>(6, "Six");
        ASSERT_TRUE(scene->load());
        auto terrain = scene->terrainRegions->get(1).as<models::scene::TerrainDef>();
        ASSERT_TRUE(terrain);
        // Position 100, 50 in pixels becomes 10, 5 in physics units, in both modes. The circle's
        // radius of 20 px likewise becomes 2.
        EXPECT_DOUBLE_EQ(terrain->x, 10);
        EXPECT_DOUBLE_EQ(terrain->y, 5);
        EXPECT_EQ(terrain->groupID, 4);
        EXPECT_EQ(terrain->fillColor, 0x123456);
        EXPECT_EQ(terrain->shapes.size(), 1u);
        auto c = std::dynamic_pointer_cast<b2CircleShape>(scene->terrainRegions->get(2).as<models::scene::TerrainDef>()->shape);
        ASSERT_TRUE(c);
        EXPECT_FLOAT_EQ(c->m_radius, 2.0f);
        ASSERT_TRUE(scene->wireframes);
        // The list itself exists in both modes; with simple physics it is left empty.
        EXPECT_EQ(static_cast<int>(scene->wireframes->items().size()), simple ? 0 : 1);
        if (!simple) {
            auto frame = scene->wireframes->items()[0].as<models::scene::Wireframe>();
            ASSERT_TRUE(frame && frame->shape);
            // The outline's position stays in pixels, while its width and height are converted:
            // 100 by 40 px becomes 10 by 4.
            EXPECT_EQ(frame->x, 5);
            EXPECT_DOUBLE_EQ(frame->width, 10);
            EXPECT_DOUBLE_EQ(frame->height, 4);
            EXPECT_FALSE(frame->shape2);
        }
    }
}

TEST_F(SceneRecordsTest, JointsOfTheThreeKindsAndAPlainJointTraced) {
    // Five records leave three joints: the plain one has no supported kind, and two share the id
    // 4.
    auto& list = s->createJoints(5);
    auto plain = record<TdxJoint>();
    plain->setId(1);
    list.writeObject(value(plain));
    auto hinge = record<TdxHingeJoint>();
    hinge->setId(2);
    hinge->setActor1(7);
    // -1 names no actor instance; it is passed on unchanged for the engine to deal with.
    hinge->setActor2(-1);
    hinge->setMotor(true);
    hinge->setSpeed(2);
    hinge->setCollide(true);
    list.writeObject(value(hinge));
    auto sliding = record<TdxSlidingJoint>();
    sliding->setId(3);
    sliding->setLower(-32);
    sliding->setUpper(64);
    // A sliding joint's x and y are the direction it slides along, not a position. They end up as
    // the joint's local axis, here pointing along y.
    sliding->setX(0);
    sliding->setY(1);
    list.writeObject(value(sliding));
    auto stick = record<TdxStickJoint>();
    stick->setId(4);
    stick->setDamping(0.5);
    stick->setFrequency(3);
    list.writeObject(value(stick));
    // The same ID again: the later one stays.
    auto again = record<TdxStickJoint>();
    again->setId(4);
    again->setFrequency(9);
    list.writeObject(value(again));

    rt::TraceCapture traces;
    auto scene = load();
    auto texts = traces.texts();
    // The whole text is compared, so rewording the trace means changing it here too.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error: unsuppported joint type: TdxJoint"), texts.end());
    ASSERT_TRUE(scene->joints);
    EXPECT_EQ(scene->joints->size(), 3);
    using models::physics::JointDefinition;
    auto joint = [&](int id) { return scene->joints->get(id).as<JointDefinition>(); };
    ASSERT_TRUE(joint(2) && joint(3) && joint(4));
    EXPECT_EQ(joint(2)->kind, JointDefinition::REVOLUTE);
    EXPECT_EQ(joint(2)->actor1, 7);
    EXPECT_EQ(joint(2)->actor2, -1);
    EXPECT_TRUE(joint(2)->enableMotor);
    EXPECT_TRUE(joint(2)->collideConnected);
    // Copied unconverted: the engine negates and scales when it makes joints.
    EXPECT_EQ(joint(2)->motorSpeed, 2);
    EXPECT_EQ(joint(3)->kind, JointDefinition::LINE);
    EXPECT_EQ(joint(3)->lowerTranslation, -32);
    EXPECT_EQ(joint(3)->upperTranslation, 64);
    EXPECT_EQ(joint(3)->localAxisAY, 1);
    EXPECT_EQ(joint(4)->kind, JointDefinition::DISTANCE);
    EXPECT_EQ(joint(4)->frequencyHz, 9);
}

TEST_F(SceneRecordsTest, LayerRecordsBecomeLayersAndTheBackground) {
    // Six records give three layers: the two colour records compete for the scene's single
    // background, and a plain layer record yields nothing.
    auto& list = s->createLayers(6);
    auto colour = record<TdxColorBackground>();
    colour->setColor(0x112233);
    list.writeObject(value(colour));
    // Written after the colour record, so the gradient replaces it as the scene's background.
    auto gradient = record<TdxGradientBackground>();
    gradient->setColor1(1);
    gradient->setColor2(2);
    list.writeObject(value(gradient));
    struct Rec {
        int id, order, opacity;
        std::string blend;
        bool visible;
    };
    // Each id differs from its order, which shows below that layers are looked up by id and only
    // stacked by order.
    for (const Rec& r : std::vector<Rec>{{0, 1, 50, "add", true}, {1, 0, 100, "Normal", false}}) {
        auto l = record<TdxInteractiveLayer>();
        l->setId(r.id);
        l->setName("L" + std::to_string(r.id));
        l->setOrder(r.order);
        l->setOpacity(r.opacity);
        l->setBlendmode(r.blend);
        l->setVisible(r.visible);
        l->setScrollFactorX(0.5);
        list.writeObject(value(l));
    }
    auto bg = record<TdxImageBackground>();
    bg->setId(2);
    bg->setName("Sky");
    bg->setOrder(2);
    bg->setResourceID(40);
    bg->setCustomScroll(true);
    bg->setBlendmode("");
    list.writeObject(value(bg));
    auto plain = record<TdxLayer>();
    plain->setId(3);
    plain->setName("Plain");
    plain->setBlendmode("normal");
    list.writeObject(value(plain));

    auto scene = load();
    EXPECT_TRUE(std::dynamic_pointer_cast<models::background::GradientBackground>(scene->colorBackground));
    ASSERT_TRUE(scene->layers);
    EXPECT_EQ(scene->layers->size(), 3);
    EXPECT_FALSE(scene->layers->has(3));
    auto first = std::dynamic_pointer_cast<models::scene::Layer>(scene->layers->get(0));
    ASSERT_TRUE(first && first->tiles);
    // Opacity is recorded in percent: 50 becomes an alpha of 0.5.
    EXPECT_DOUBLE_EQ(first->get_alpha(), 0.5);
    EXPECT_EQ(first->get_blendMode(), graphics::BlendModes::get("add"));
    EXPECT_EQ(first->scrollFactorX, 0.5);
    EXPECT_EQ(first->order, 1);
    // Without tile data: an empty tile layer of the scene's grid.
    EXPECT_EQ(first->tiles->numCols, 31);
    // The grid counts whole tiles only: 320 / 32 gives 10 rows, and 1000 / 32 = 31.25 gives 31
    // columns.
    EXPECT_EQ(first->tiles->numRows, 10);
    // The tile layer takes the record's order, 1, as its z order and not its id, 0.
    EXPECT_EQ(first->tiles->zOrder, 1);
    EXPECT_EQ(first->tiles->get_name(), "L0");
    // An unknown name (other case) keeps normal blending; a hidden layer is built all the same.
    auto hidden = std::dynamic_pointer_cast<models::scene::Layer>(scene->layers->get(1));
    ASSERT_TRUE(hidden);
    // Normal blending may show as an unset mode or as the named one, and both are accepted.
    EXPECT_TRUE(hidden->get_blendMode().isNull() || hidden->get_blendMode() == graphics::BlendModes::get("normal"));
    auto back = std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(scene->layers->get(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resourceID, 40);
    EXPECT_TRUE(back->customScroll);

    // Unloading lets go of the layers and the background but keeps plain values such as the
    // scene's size.
    scene->unload();
    EXPECT_FALSE(scene->layers);
    EXPECT_FALSE(scene->colorBackground);
    EXPECT_EQ(scene->sceneWidth, 1000);
}

TEST(BlendModes, NamesAreExactAndScaleModesAreReachableByName) {
    EXPECT_EQ(graphics::BlendModes::get("normal"), rt::Dynamic(10));
    EXPECT_EQ(graphics::BlendModes::get("subtract"), rt::Dynamic(14));
    // Lookup is case sensitive, and an unknown name gives null instead of falling back to normal.
    // The caller has to choose the fallback, as the scene's layers do.
    EXPECT_TRUE(graphics::BlendModes::get("Normal").isNull());
    EXPECT_TRUE(graphics::BlendModes::get("layer").isNull());
    EXPECT_TRUE(graphics::BlendModes::get("").isNull());
    auto call = [](const char* cls, const char* fn, rt::Dynamic arg) {
        auto info = rt::ClassRegistry::instance().resolveClass(cls);
        EXPECT_TRUE(info) << cls;
        auto f = info ? info->getStaticFunction(fn) : nullptr;
        EXPECT_TRUE(f) << fn;
        // A missing function gives null, so the test goes on instead of crashing. Null would
        // satisfy an isNull check, so the expectations inside this lambda are what report a
        // missing class or function.
        return f ? f->call({arg}) : rt::Dynamic();
    };
    EXPECT_EQ(call("com.tessary.graphics.BlendModes", "get", std::string("normal")), rt::Dynamic(10));
    EXPECT_TRUE(call("com.tessary.graphics.BlendModes", "get", std::string("Normal")).isNull());
    EXPECT_EQ(call("com.tessary.graphics.ScaleMode", "fromString", std::string("SCALE_TO_FIT_FILL")), rt::Dynamic(4));
    EXPECT_EQ(call("com.tessary.graphics.ScaleMode", "toString", 7), rt::Dynamic(std::string("NO_SCALING")));
}

}  // namespace

}  // namespace scene_records_test
