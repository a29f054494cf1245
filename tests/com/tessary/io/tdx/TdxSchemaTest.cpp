// The compiled content schema: the type set, the record layouts (checked
// against the schema table and, independently, against offsets worked out
// by hand), and views over a resource file written by field name.

#include "com/tessary/io/tdx/TdxBackground.h"
#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/io/tdx/TdxMusic.h"
#include "com/tessary/io/tdx/TdxResource.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/io/tdx/actortype/TdxAnimShape.h"
#include "com/tessary/io/tdx/actortype/TdxAnimation.h"
#include "com/tessary/io/tdx/actortype/TdxSprite.h"
#include "com/tessary/io/tdx/game/TdxAtlas.h"
#include "com/tessary/io/tdx/game/TdxCollisionGroup.h"
#include "com/tessary/io/tdx/game/TdxCollisionPair.h"
#include "com/tessary/io/tdx/game/TdxCollisionShape.h"
#include "com/tessary/io/tdx/game/TdxGame.h"
#include "com/tessary/io/tdx/game/autotile/TdxAutotileFormat.h"
#include "com/tessary/io/tdx/game/autotile/TdxCorners.h"
#include "com/tessary/io/tdx/scene/TdxActorInstance.h"
#include "com/tessary/io/tdx/scene/TdxScene.h"
#include "com/tessary/io/tdx/scene/TdxSceneHeader.h"
#include "com/tessary/io/tdx/scene/TdxTile.h"
#include "com/tessary/io/tdx/scene/TdxTileset.h"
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
#include "com/tessary/io/tdx/shape/TdxPolygon.h"
#include "com/tessary/io/tdx/shape/TdxShape.h"
#include "com/tessary/io/tdx/shape/TdxWireframe.h"
#include "com/tessary/io/tdx/snippet/TdxAttribute.h"
#include "com/tessary/io/tdx/snippet/TdxAttributeDef.h"
#include "com/tessary/io/tdx/snippet/TdxBlock.h"
#include "com/tessary/io/tdx/snippet/TdxEvent.h"
#include "com/tessary/io/tdx/snippet/TdxMapElement.h"
#include "com/tessary/io/tdx/snippet/TdxSnippet.h"
#include "com/tessary/io/tdx/snippet/TdxSnippetDef.h"
#include "com/tessary/io/tdx/TdxBlank.h"
#include "com/tessary/io/tdx/TdxCustomBlock.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/TdxBytes.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxReader.h"
#include "tdxwriter/TdxWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace com::tessary::io::tdx;
using namespace com::tessary::io::tdx::actortype;
using namespace com::tessary::io::tdx::game;
using namespace com::tessary::io::tdx::game::autotile;
using namespace com::tessary::io::tdx::scene;
using namespace com::tessary::io::tdx::scene::layers;
using namespace com::tessary::io::tdx::scene::physics;
using namespace com::tessary::io::tdx::shape;
using namespace com::tessary::io::tdx::snippet;
using ::tdx::core::ComposedType;
using ::tdx::io::TdxReader;
using tdxwriter::TdxWriter;

namespace {

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "<no error>";
}

TEST(TypedefsTest, OneInstanceWithTheSchemaTypesInTheirOrder) {
    const Typedefs& set = Typedefs::get();
    EXPECT_EQ(&set, &Typedefs::get());
    EXPECT_EQ(set.getHash(), 1466594936);
    const char* names[] = {
        "boolean", "integer", "float", "string", "list", "dynamic", "TdxHeader", "TdxTypeInfo", "TdxFieldInfo",
        "TdxResource", "TdxBackground", "TdxCustomBlock", "TdxBlank", "TdxFont", "TdxMusic", "TdxActorType",
        "TdxSprite", "TdxAnimation", "TdxAnimShape", "TdxGame", "TdxAtlas", "TdxCollisionShape",
        "TdxCollisionGroup", "TdxCollisionPair", "TdxSceneHeader", "TdxTileset", "TdxTile", "TdxScene",
        "TdxActorInstance", "TdxColorBackground", "TdxGradientBackground", "TdxLayer", "TdxInteractiveLayer",
        "TdxImageBackground", "TdxJoint", "TdxStickJoint", "TdxHingeJoint", "TdxSlidingJoint", "TdxRegion",
        "TdxTerrainRegion", "TdxPoint", "TdxShape", "TdxCircle", "TdxPolygon", "TdxPolyRegion", "TdxWireframe",
        "TdxSnippetDef", "TdxAttributeDef", "TdxBlock", "TdxEvent", "TdxSnippet", "TdxAttribute", "TdxMapElement",
        "TdxAutotileFormat", "TdxCorners"};
    ASSERT_EQ(set.getTypes().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(set.getType(static_cast<int>(i))->getName(), names[i]);
    EXPECT_EQ(set.getTypecode(TdxScene::TDX_SCENE.get()), 27);
    EXPECT_EQ(set.getTypecode(TdxCorners::TDX_CORNERS.get()), 54);
}

// The type name a field of the table has: the basic type's, or the inline record's.
std::string fieldTypeName(const std::string& kind, const std::string& element) {
    if (kind == "INLINE") return element;
    std::string name = kind;
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Every record type against the schema table: name, parent, size, and
// its own fields with their types, in order, each one the class's static.
TEST(TypedefsTest, CompiledTypesMatchTheSchemaTable) {
    const Typedefs& set = Typedefs::get();
    int typecode = 8;
    const ComposedType* current = nullptr;
    std::size_t field = 0;
    auto finish = [&] {
        if (current) {
            EXPECT_EQ(current->getFields().size(), field) << current->getName();
        }
    };
#define NONE nullptr
#define TDX_RECORD(C, S, P, PKG, SIZE)                                                          \
    finish();                                                                                   \
    ++typecode;                                                                                 \
    current = C::S.get();                                                                       \
    field = 0;                                                                                  \
    EXPECT_EQ(set.getType(typecode), current) << #C;                                           \
    EXPECT_EQ(current->getName(), #C);                                                          \
    EXPECT_EQ(current->getSize(), SIZE) << #C;                                                  \
    EXPECT_EQ(current->getParent() ? current->getParent()->getName() : std::string("NONE"), #P) \
        << #C;                                                                                  \
    EXPECT_EQ(C(nullptr).getTdxType(), current);
#define TDX_FIELD(C, K, E, F)                                                       \
    ASSERT_LT(field, current->getFields().size()) << #C "." #F;                    \
    EXPECT_EQ(current->getFields()[field].get(), C::F.get()) << #C "." #F;         \
    EXPECT_EQ(C::F->getName(), #F);                                                 \
    EXPECT_EQ(C::F->getType()->getName(), fieldTypeName(#K, #E)) << #C "." #F;     \
    ++field;
#include "com/tessary/io/tdx/TdxSchema.def"
#undef TDX_RECORD
#undef TDX_FIELD
#undef NONE
    finish();
    EXPECT_EQ(typecode, 54);
}

// Offsets and sizes worked out by hand from the field lists, independent of the table.
TEST(TypedefsTest, RecordLayoutsComputedByHand) {
    Typedefs::get();
    struct Case {
        const char* what;
        std::int32_t actual, expected;
    } cases[] = {
        {"TdxScene size", TdxScene::TDX_SCENE->getSize(), 113},
        {"TdxScene.gravityX", TdxScene::gravityX->getAddress(), 33},
        {"TdxScene.gravityY", TdxScene::gravityY->getAddress(), 37},
        {"TdxScene.layers", TdxScene::layers->getAddress(), 89},
        {"TdxScene.terrainRegions", TdxScene::terrainRegions->getAddress(), 109},
        {"TdxMusic size", TdxMusic::TDX_MUSIC->getSize(), 30},
        {"TdxMusic.pan", TdxMusic::pan->getAddress(), 17},
        {"TdxMusic.stream", TdxMusic::stream->getAddress(), 21},
        {"TdxMusic.volume", TdxMusic::volume->getAddress(), 26},
        {"TdxBackground.durations", TdxBackground::durations->getAddress(), 17},
        {"TdxBackground.yVelocity", TdxBackground::yVelocity->getAddress(), 47},
        {"TdxBackground size", TdxBackground::TDX_BACKGROUND->getSize(), 51},
        {"TdxCustomBlock.blanks", TdxCustomBlock::blanks->getAddress(), 45},
        {"TdxShape size", TdxShape::TDX_SHAPE->getSize(), 0},
        {"TdxCircle.position", TdxCircle::position->getAddress(), 0},
        {"TdxCircle.radius", TdxCircle::radius->getAddress(), 8},
        {"TdxWireframe.position", TdxWireframe::position->getAddress(), 4},
        {"TdxPolyRegion.height", TdxPolyRegion::height->getAddress(), 8},
        {"TdxCorners size", TdxCorners::TDX_CORNERS->getSize(), 32},
        {"TdxActorType size", TdxActorType::TDX_ACTOR_TYPE->getSize(), 70},
        {"TdxSlidingJoint size", TdxSlidingJoint::TDX_SLIDING_JOINT->getSize(), 43},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

std::shared_ptr<TdxReader> readerOf(const std::shared_ptr<const ::tdx::io::ByteBuffer>& bytes) {
    auto r = std::make_shared<TdxReader>(Typedefs::get(), false, false);
    r->readData(bytes);
    return r;
}

TEST(TypedefsTest, MusicFieldsAreReadAtTheirUnalignedOffsets) {
    // A TdxMusic record at 24, laid by hand; string table at 54.
    auto b = testsupport::TdxBytes::header(1, Typedefs::HASH, 0, 54, 14, 24);
    b.i32(3).i32(0).i32(77).i32(1).u8(1).i32(-50).u8(0).i32(0).i32(80);
    ASSERT_EQ(b.size(), 54);
    b.i32(2).i32(66).i32(73).str("ogg").str("Theme");
    auto r = readerOf(b.buffer());
    auto music = r->getRoot().as<TdxMusic>();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getAtlasID(), 3);
    EXPECT_EQ(music->getId(), 77);
    EXPECT_EQ(music->getName(), "Theme");
    EXPECT_TRUE(music->getLoop());
    EXPECT_EQ(music->getPan(), -50);
    EXPECT_FALSE(music->getStream());
    EXPECT_EQ(music->getType(), "ogg");
    EXPECT_EQ(music->getVolume(), 80);
    EXPECT_EQ(errorOf([&] { music->setVolume(1); }), "Can't write on an TDX reader");
    EXPECT_EQ(errorOf([&] { music->allocateNew(); }), "Can't allocate on an TDX reader");
}

TEST(TypedefsTest, FileWithAnotherHashIsRefused) {
    auto w = TdxWriter::create(Typedefs::get());
    w->setHash(Typedefs::HASH - 1);
    EXPECT_EQ(errorOf([&] { readerOf(w->finishBuffer()); }), "Can't read tdx. Wrong typedef info.");
}

// A resources file: a list of dynamic values, each a record of a resource type.
class ResourceFile : public ::testing::Test {
protected:
    void SetUp() override {
        auto w = TdxWriter::create(Typedefs::get());
        std::int32_t durations = w->writeList(*::tdx::core::TdxTypes::INTEGER, {100, 250});
        std::int32_t music = w->writeRecord("TdxMusic", {{"id", 5}, {"name", "Jump"}, {"atlasID", 2}, {"volume", 60}});
        std::int32_t background = w->writeRecord(
            "TdxBackground", {{"id", 6}, {"name", "Sky"}, {"numFrames", 2}, {"durations", durations}, {"yVelocity", 0.5}});
        std::int32_t font = w->writeRecord("TdxFont", {{"id", 7}, {"name", "Main"}, {"rowHeight", 12}});
        std::int32_t blank = w->writeRecord("TdxBackground", {{"id", 8}, {"name", "Plain"}});
        std::int32_t root = w->writeList(*::tdx::core::TdxTypes::DYNAMIC,
                                         {w->recordRef("TdxMusic", music), w->recordRef("TdxBackground", background),
                                          w->recordRef("TdxFont", font), w->recordRef("TdxBackground", blank)});
        w->setRootList(root);
        reader = readerOf(w->finishBuffer("resources.tdx"));
    }
    std::shared_ptr<TdxReader> reader;
};

TEST_F(ResourceFile, OneResourceViewReadsEveryRecordsPrefix) {
    auto root = reader->getRoot().as<::tdx::io::TdxDynamicList>();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->length(), 4);
    TdxResource view(reader);
    std::vector<std::pair<std::string, std::int32_t>> seen;
    for (int i = 0; i < root->length(); ++i) {
        auto* type = reader->readTypecode(root->elementAddress);
        view.setAddress(reader->readInt(root->elementAddress + 4));
        root->elementAddress += root->elementSize;
        seen.emplace_back(type->getName() + ":" + view.getName(), view.getId());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int32_t>>{
                        {"TdxMusic:Jump", 5}, {"TdxBackground:Sky", 6}, {"TdxFont:Main", 7}, {"TdxBackground:Plain", 8}}));
}

TEST_F(ResourceFile, DecodedElementsAreViewsOfTheirStoredType) {
    auto root = reader->getRoot().as<::tdx::io::TdxDynamicList>();
    auto music = root->readObject().as<TdxMusic>();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getVolume(), 60);
    EXPECT_EQ(music->getAtlasID(), 2);
    auto background = root->readObject().as<TdxBackground>();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->getYVelocity(), 0.5);
    EXPECT_EQ(background->getNumFrames(), 2);
    auto& durations = background->getDurations();
    EXPECT_EQ(durations.length(), 2);
    EXPECT_EQ(durations.readInt(), 100);
    EXPECT_EQ(&background->getDurations(), &durations);  // re-pointed, so rewound
    EXPECT_EQ(durations.readInt(), 100);
    EXPECT_EQ(errorOf([&] { background->createDurations(1); }), "Can't allocate new objects when reading");
    auto font = root->readObject().as<TdxFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getRowHeight(), 12);
    EXPECT_FALSE(root->readObject().as<TdxMusic>());  // a background is no music
    // The last background was written without durations: its list pointer is 0.
    root->setAddress(root->getAddress());
    for (int i = 0; i < 3; ++i) root->readObject();
    auto plain = root->readObject().as<TdxBackground>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getDurations().length(), 0);
    // Moving the view moves the list it handed out on the next getter call.
    auto& list = plain->getDurations();
    plain->setAddress(background->getAddress());
    EXPECT_EQ(&plain->getDurations(), &list);
    EXPECT_EQ(list.length(), 2);
}

TEST(SchemaViewsTest, InlineAndListGettersOfShapes) {
    auto w = TdxWriter::create(Typedefs::get());
    std::int32_t pts = w->allocateList(*TdxPoint::TDX_POINT, 2);
    w->setField(*TdxPoint::TDX_POINT, w->elementAt(pts, 1), "x", 7.0);
    std::int32_t wire = w->writeRecord("TdxWireframe", {{"points", pts}});
    w->setField(*TdxPoint::TDX_POINT, w->fieldAt(*TdxWireframe::TDX_WIREFRAME, wire, "position"), "y", -2.0);
    std::int32_t circle = w->writeRecord("TdxCircle", {{"radius", 8.0}});
    std::int32_t shape = w->writeRecord("TdxAnimShape", {{"shape", w->recordRef("TdxCircle", circle)}, {"sensor", true}});
    std::int32_t root = w->writeList(*::tdx::core::TdxTypes::DYNAMIC,
                                     {w->recordRef("TdxWireframe", wire), w->recordRef("TdxAnimShape", shape)});
    w->setRootList(root);
    auto r = readerOf(w->finishBuffer());
    auto list = r->getRoot().as<::tdx::io::TdxDynamicList>();
    auto wf = list->readObject().as<TdxWireframe>();
    ASSERT_TRUE(wf);
    EXPECT_EQ(wf->getPosition().getAddress(), wf->getAddress() + 4);
    EXPECT_EQ(wf->getPosition().getY(), -2.0);
    auto& points = wf->getPoints();
    ASSERT_EQ(points.length(), 2);
    points.getNextObject();
    EXPECT_EQ(points.next<TdxPoint>().getX(), 7.0);
    auto anim = list->readObject().as<TdxAnimShape>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->getSensor());
    auto c = anim->getShape().as<TdxCircle>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getRadius(), 8.0);
    EXPECT_EQ(c->getPosition().getAddress(), c->getAddress());
}

}  // namespace

namespace {

TEST(SchemaViewsTest, ScalarFieldsAreReachableByName) {
    auto w = TdxWriter::create(Typedefs::get());
    std::int32_t at = w->writeRecord("TdxMusic", {{"id", 9}, {"volume", 40}, {"type", "ogg"}});
    w->setRootRecord(*TdxMusic::TDX_MUSIC, at);
    auto r = readerOf(w->finishBuffer());
    auto music = r->getRoot().as<TdxMusic>();
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->getClass());
    EXPECT_EQ(music->getClass()->fullName, "com.tessary.io.tdx.TdxMusic");
    EXPECT_EQ(music->getFieldByName("getVolume").asFunction()->call({}), rt::Dynamic(40));
    EXPECT_EQ(music->getFieldByName("getType").asFunction()->call({}), rt::Dynamic("ogg"));
    // Inherited from the resource view.
    EXPECT_EQ(music->getFieldByName("getId").asFunction()->call({}), rt::Dynamic(9));
    EXPECT_THROW(music->getFieldByName("setVolume").asFunction()->call({1}), rt::ScriptError);
    EXPECT_TRUE(rt::ClassRegistry::instance().resolveClass("com.tessary.io.tdx.shape.TdxPoint"));
}

}  // namespace
