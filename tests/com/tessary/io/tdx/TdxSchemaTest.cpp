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
#include "runtime/Array.h"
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

namespace tdx_schema_test {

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

// Runs f and returns the message of the ScriptError it throws, so a test can compare the text
// directly. If nothing is thrown the marker string comes back and the comparison fails visibly; an
// exception of another kind passes through and fails the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "<no error>";
}

// A type's place in the set is its typecode, and dynamic values in a file refer to their type by
// that number. Moving or inserting a name therefore changes how stored data is decoded, which is
// why the whole order is pinned.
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
    // The size is asserted first, because the loop below uses one index for both lists.
    ASSERT_EQ(set.getTypes().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(set.getType(static_cast<int>(i))->getName(), names[i]);
    // Typecodes count from 0 and include the basic and header types: TdxScene is the 28th name, so
    // 27, and TdxCorners is the last of 55, so 54.
    EXPECT_EQ(set.getTypecode(TdxScene::TDX_SCENE.get()), 27);
    EXPECT_EQ(set.getTypecode(TdxCorners::TDX_CORNERS.get()), 54);
}

// The type name a field of the table has: the basic type's, or the inline record's.
std::string fieldTypeName(const std::string& kind, const std::string& element) {
    // An inline record is stored inside its owner, so the field's type is the record itself, for
    // example TdxPoint. Other kinds are the basic type's name in capitals: INTEGER becomes
    // integer.
    if (kind == "INLINE") return element;
    std::string name = kind;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The schema table as data: one row per record type and per field, in
// table order. Rows, not one expanded check per line of the table, keep
// this file cheap to compile.
struct RecordRow {
    const char* name;
    // Holds the text NONE for a record without a parent.
    const char* parent;
    std::int32_t size;
    // Address of the class's static pointer, not its value. The table can thus be built before the
    // types are, as long as the pointer is followed only after Typedefs::get() has run.
    const ::tdx::core::ComposedTypePtr* type;
    // A function, so that the view is made when the test calls it and not while the table is
    // initialised.
    ComposedType* (*viewType)();
};
struct FieldRow {
    // Ties the row to its RecordRow by name; the test relies on a record's rows standing together.
    const char* record;
    const char* kind;
    // Used for the type name only when kind is INLINE.
    const char* element;
    const char* name;
    // Address of the static field descriptor, followed at test time like RecordRow's type.
    const ::tdx::core::TdxFieldPtr* field;
};

// The type a view made on no data reports as its own.
template <class C>
ComposedType* viewTypeOf() {
    // Works on a null reader because the type is a property of the view's class, so getTdxType
    // must not touch the data.
    return C(nullptr).getTdxType();
}

// The schema file is included twice with different macro bodies. In this pass TDX_RECORD produces
// a row and TDX_FIELD expands to nothing; both are undefined afterwards so that the next pass can
// define them anew.
const RecordRow recordRows[] = {
#define TDX_RECORD(C, S, P, PKG) {#C, #P, C::SIZE, &C::S, &viewTypeOf<C>},
#define TDX_FIELD(C, K, E, F)
#include "com/tessary/io/tdx/TdxSchema.def"
#undef TDX_RECORD
#undef TDX_FIELD
};

// The reverse pass: records expand to nothing and fields give one flat list, in the order of the
// records they belong to.
const FieldRow fieldRows[] = {
#define TDX_RECORD(C, S, P, PKG)
#define TDX_FIELD(C, K, E, F) {#C, #K, #E, #F, &C::F},
#include "com/tessary/io/tdx/TdxSchema.def"
#undef TDX_RECORD
#undef TDX_FIELD
};

// Every record type against the schema table: name, parent, the size the
// generator worked out, and its own fields with their types, in order, each
// one the class's static.
TEST(TypedefsTest, CompiledTypesMatchTheSchemaTable) {
    // Must come before the rows are followed: it sets up the types their pointers lead to.
    const Typedefs& set = Typedefs::get();
    ASSERT_EQ(std::size(recordRows), 46u);
    // One cursor runs through the flat field table across all records and is not reset per record.
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(recordRows); ++i) {
        const RecordRow& r = recordRows[i];
        SCOPED_TRACE(r.name);
        const ComposedType* type = r.type->get();
        // The first nine typecodes belong to the six basic types and the three header records, so
        // row 0, TdxResource, has typecode 9, and row 45 has 54.
        EXPECT_EQ(set.getType(static_cast<int>(9 + i)), type);
        EXPECT_EQ(type->getName(), r.name);
        EXPECT_EQ(type->getSize(), r.size);
        EXPECT_EQ(type->getParent() ? type->getParent()->getName() : std::string("NONE"), r.parent);
        // The class's view must report the very object the set holds, not merely one of the same
        // name.
        EXPECT_EQ(r.viewType(), type);
        std::size_t field = 0;
        // Consumes the rows that carry this record's name and stops at the first that does not,
        // leaving the cursor on the next record's first field. A record without own fields
        // consumes none.
        for (; next < std::size(fieldRows) && std::string(fieldRows[next].record) == r.name; ++next, ++field) {
            const FieldRow& f = fieldRows[next];
            // Stops the test before the index below could run past the type's fields.
            ASSERT_LT(field, type->getFields().size()) << f.name;
            // Compares pointers: the type has to list the same descriptor object that the class
            // exposes as its static.
            EXPECT_EQ(type->getFields()[field].get(), f.field->get()) << f.name;
            EXPECT_EQ((*f.field)->getName(), f.name);
            EXPECT_EQ((*f.field)->getType()->getName(), fieldTypeName(f.kind, f.element)) << f.name;
        }
        // Catches the opposite mismatch, a type with more fields than the table. Inherited fields
        // are not in this list, since the rows counted here are the record's own.
        EXPECT_EQ(type->getFields().size(), field);
    }
    // If a row stood away from its record's other rows, no record would consume it in its turn and
    // the cursor would stop there, short of the end.
    EXPECT_EQ(next, std::size(fieldRows)) << "a field row out of its record's place";
}

// Offsets and sizes worked out by hand from the field lists, independent of the table.
TEST(TypedefsTest, RecordLayoutsComputedByHand) {
    // Called for its effect alone; the statics below are dereferenced while the array is filled.
    Typedefs::get();
    // Fields are packed without padding, a parent's fields first. TdxMusic starts with the 16
    // bytes of TdxResource, then a one-byte flag at 16, pan at 17, stream at 21, a string index at
    // 22 and volume at 26, which gives 26 + 4 = 30. TdxShape has no bytes, so TdxCircle's position
    // starts at 0, and its two 4-byte coordinates put radius at 8.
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

// Parses the buffer at once, so a file with the wrong hash throws here, before a view exists.
// Callers keep the returned reader, since views read their fields through it.
std::shared_ptr<TdxReader> readerOf(const std::shared_ptr<const ::tdx::io::ByteBuffer>& bytes) {
    auto r = std::make_shared<TdxReader>(Typedefs::get(), false, false);
    r->readData(bytes);
    return r;
}

TEST(TypedefsTest, MusicFieldsAreReadAtTheirUnalignedOffsets) {
    // A TdxMusic record at 24, laid by hand; string table at 54.
    auto b = testsupport::TdxBytes::header(1, Typedefs::HASH, 0, 54, 14, 24);
    // Written in field order: atlasID, a string index this test does not read, id, name, then
    // loop, pan, stream, type and volume. The strings are stored as indexes, so name is 1 and type
    // is 0.
    b.i32(3).i32(0).i32(77).i32(1).u8(1).i32(-50).u8(0).i32(0).i32(80);
    // The header has already announced the string table at 54, that is 24 + 30 for the record, so
    // a slip in the bytes above must stop the test here.
    ASSERT_EQ(b.size(), 54);
    // Two strings, then the address of each. The count and two addresses take 12 bytes, so the
    // first string is at 54 + 12 = 66; with its 4-byte length and three characters it ends at 73,
    // where the second begins.
    b.i32(2).i32(66).i32(73).str("ogg").str("Theme");
    auto r = readerOf(b.buffer());
    // The header gives the root's typecode, 14, and its address, 24. The cast succeeds only if 14
    // led to a TdxMusic view.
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
    // Views share one class for reading and writing, so the setters exist here too and must throw
    // on a reader instead of changing the buffer.
    EXPECT_EQ(errorOf([&] { music->setVolume(1); }), "Can't write on an TDX reader");
    EXPECT_EQ(errorOf([&] { music->allocateNew(); }), "Can't allocate on an TDX reader");
}

TEST(TypedefsTest, FileWithAnotherHashIsRefused) {
    auto w = TdxWriter::create(Typedefs::get());
    // One less than the compiled hash is enough. The layouts are compiled in, so a file made from
    // another schema would be read at the wrong offsets.
    w->setHash(Typedefs::HASH - 1);
    EXPECT_EQ(errorOf([&] { readerOf(w->finishBuffer()); }), "Can't read tdx. Wrong typedef info in test.tdx.");
}

// A resources file: a list of dynamic values, each a record of a resource type.
class ResourceFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Records are written from the inside out: each write returns an address that a later
        // record or list stores. The durations therefore come before the background that refers to
        // them, and the root list comes last.
        auto w = TdxWriter::create(Typedefs::get());
        std::int32_t durations = w->writeList(*::tdx::core::TdxTypes::INTEGER, {100, 250});
        std::int32_t music = w->writeRecord("TdxMusic", {{"id", 5}, {"name", "Jump"}, {"atlasID", 2}, {"volume", 60}});
        std::int32_t background = w->writeRecord(
            "TdxBackground", {{"id", 6}, {"name", "Sky"}, {"numFrames", 2}, {"durations", durations}, {"yVelocity", 0.5}});
        std::int32_t font = w->writeRecord("TdxFont", {{"id", 7}, {"name", "Main"}, {"rowHeight", 12}});
        // Leaves out the durations on purpose, so that one record has an unset list.
        std::int32_t blank = w->writeRecord("TdxBackground", {{"id", 8}, {"name", "Plain"}});
        // Elements are of different types, so each is a reference that pairs the record's type
        // with its address.
        std::int32_t root = w->writeList(*::tdx::core::TdxTypes::DYNAMIC,
                                         {w->recordRef("TdxMusic", music), w->recordRef("TdxBackground", background),
                                          w->recordRef("TdxFont", font), w->recordRef("TdxBackground", blank)});
        w->setRootList(root);
        // The name given here takes the place of the default one used in error messages.
        reader = readerOf(w->finishBuffer("resources.tdx"));
    }
    std::shared_ptr<TdxReader> reader;
};

// Walks the list's raw elements with a single TdxResource view. This works because a child record
// begins with its parent's fields, so name and id sit at the same offsets in music, background and
// font.
TEST_F(ResourceFile, OneResourceViewReadsEveryRecordsPrefix) {
    auto root = reader->getRoot().as<::tdx::io::TdxDynamicList>();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->length(), 4);
    TdxResource view(reader);
    std::vector<std::pair<std::string, std::int32_t>> seen;
    for (int i = 0; i < root->length(); ++i) {
        // A dynamic element is a typecode followed by the value, which for a record is its
        // address, 4 bytes further on.
        auto* type = reader->readTypecode(root->elementAddress);
        view.setAddress(reader->readInt(root->elementAddress + 4));
        // The raw reads above do not move the list, so its cursor is advanced by hand; without
        // this each pass would read the first element again.
        root->elementAddress += root->elementSize;
        // The pair joins the type from the element with the fields from the record, so an error in
        // either shows in the comparison.
        seen.emplace_back(type->getName() + ":" + view.getName(), view.getId());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int32_t>>{
                        {"TdxMusic:Jump", 5}, {"TdxBackground:Sky", 6}, {"TdxFont:Main", 7}, {"TdxBackground:Plain", 8}}));
}

TEST_F(ResourceFile, DecodedElementsAreViewsOfTheirStoredType) {
    auto root = reader->getRoot().as<::tdx::io::TdxDynamicList>();
    // readObject decodes the element under the cursor and steps on, so the calls below must follow
    // the order in which SetUp listed the records.
    auto music = root->readObject().as<TdxMusic>();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->getVolume(), 60);
    EXPECT_EQ(music->getAtlasID(), 2);
    auto background = root->readObject().as<TdxBackground>();
    ASSERT_TRUE(background);
    // 0.5 has an exact 32-bit float form, so plain equality is enough.
    EXPECT_EQ(background->getYVelocity(), 0.5);
    EXPECT_EQ(background->getNumFrames(), 2);
    auto& durations = background->getDurations();
    EXPECT_EQ(durations.length(), 2);
    // Reading moves the list's own cursor from 100 on to 250.
    EXPECT_EQ(durations.readInt(), 100);
    EXPECT_EQ(&background->getDurations(), &durations);  // re-pointed, so rewound
    // Gives 100 and not 250, because the getter call above set the cursor back to the start. Code
    // that keeps the list must not call the getter again in the middle of a loop.
    EXPECT_EQ(durations.readInt(), 100);
    EXPECT_EQ(errorOf([&] { background->createDurations(1); }), "Can't allocate new objects when reading");
    auto font = root->readObject().as<TdxFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getRowHeight(), 12);
    // The element is consumed even though the cast gives null, which leaves the list at its end.
    EXPECT_FALSE(root->readObject().as<TdxMusic>());  // a background is no music
    // The last background was written without durations: its list pointer is 0.
    root->setAddress(root->getAddress());
    // After the rewind three elements are skipped to reach the fourth, the background without
    // durations.
    for (int i = 0; i < 3; ++i) root->readObject();
    auto plain = root->readObject().as<TdxBackground>();
    ASSERT_TRUE(plain);
    // An unset list reads as empty, so callers can loop over it without a null check.
    EXPECT_EQ(plain->getDurations().length(), 0);
    // Moving the view moves the list it handed out on the next getter call.
    auto& list = plain->getDurations();
    // The earlier view still holds its own address although the root list has moved on, so it can
    // serve as the target here.
    plain->setAddress(background->getAddress());
    // The order matters: this getter call re-points the list, and the length check after it sees
    // the two durations through the old reference.
    EXPECT_EQ(&plain->getDurations(), &list);
    EXPECT_EQ(list.length(), 2);
}

TEST(SchemaViewsTest, InlineAndListGettersOfShapes) {
    auto w = TdxWriter::create(Typedefs::get());
    // Reserves two points in place; only x of the second is given a value.
    std::int32_t pts = w->allocateList(*TdxPoint::TDX_POINT, 2);
    w->setField(*TdxPoint::TDX_POINT, w->elementAt(pts, 1), "x", 7.0);
    std::int32_t wire = w->writeRecord("TdxWireframe", {{"points", pts}});
    // An inline record has no address stored anywhere: it lies within its owner, so it is written
    // at the owner's address plus the field's offset.
    w->setField(*TdxPoint::TDX_POINT, w->fieldAt(*TdxWireframe::TDX_WIREFRAME, wire, "position"), "y", -2.0);
    std::int32_t circle = w->writeRecord("TdxCircle", {{"radius", 8.0}});
    // The shape field is dynamic and takes a typed reference, because a shape can be one of
    // several record types.
    std::int32_t shape = w->writeRecord("TdxAnimShape", {{"shape", w->recordRef("TdxCircle", circle)}, {"sensor", true}});
    std::int32_t root = w->writeList(*::tdx::core::TdxTypes::DYNAMIC,
                                     {w->recordRef("TdxWireframe", wire), w->recordRef("TdxAnimShape", shape)});
    w->setRootList(root);
    auto r = readerOf(w->finishBuffer());
    auto list = r->getRoot().as<::tdx::io::TdxDynamicList>();
    auto wf = list->readObject().as<TdxWireframe>();
    ASSERT_TRUE(wf);
    // No pointer is followed for an inline record. The view is placed 4 bytes into the wireframe,
    // the same offset the layout test expects.
    EXPECT_EQ(wf->getPosition().getAddress(), wf->getAddress() + 4);
    EXPECT_EQ(wf->getPosition().getY(), -2.0);
    auto& points = wf->getPoints();
    ASSERT_EQ(points.length(), 2);
    // Skips the first point, so that the next call returns the second, whose x was written as 7.
    points.getNextObject();
    EXPECT_EQ(points.next<TdxPoint>().getX(), 7.0);
    auto anim = list->readObject().as<TdxAnimShape>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->getSensor());
    // The stored typecode selects the view's class, so the cast to TdxCircle succeeds without the
    // caller telling the reader what to expect.
    auto c = anim->getShape().as<TdxCircle>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getRadius(), 8.0);
    // TdxCircle's position is at offset 0, so the inline view and its owner share one address.
    EXPECT_EQ(c->getPosition().getAddress(), c->getAddress());
}

}  // namespace

namespace {

// Covers access through the runtime's class information, where a getter is fetched by its name as
// a function value, bound to the view, and called without arguments.
TEST(SchemaViewsTest, ScalarFieldsAreReachableByName) {
    auto w = TdxWriter::create(Typedefs::get());
    std::int32_t at = w->writeRecord("TdxMusic", {{"id", 9}, {"volume", 40}, {"type", "ogg"}});
    // The root is a single record here, so its type is passed along with the address.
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
    // The setter can be looked up by name, but calling it hits the same read-only rule as the
    // direct call.
    EXPECT_THROW(music->getFieldByName("setVolume").asFunction()->call({1}), rt::ScriptError);
    EXPECT_TRUE(rt::ClassRegistry::instance().resolveClass("com.tessary.io.tdx.shape.TdxPoint"));
}

}  // namespace

namespace {

// Fetches a method by name and calls it. A missing method comes back as a text naming it, so the
// caller's comparison fails with a readable message and no null function is called.
rt::Dynamic callByName(rt::Object& o, const std::string& name, std::vector<rt::Dynamic> args = {}) {
    rt::Dynamic f = o.getFieldByName(name);
    if (!f.asFunction()) return rt::Dynamic("<no method " + name + ">");
    return f.asFunction()->call(args);
}

// List and inline record getters by name hand out the view's own private
// views, re-pointed; the class answers its type, descriptors and list maker.
TEST(SchemaViewsTest, ViewsAndTypesAreReachableByName) {
    auto w = TdxWriter::create(Typedefs::get());
    std::int32_t pts = w->allocateList(*TdxPoint::TDX_POINT, 2);
    w->setField(*TdxPoint::TDX_POINT, w->elementAt(pts, 1), "x", 7.0);
    std::int32_t wire = w->writeRecord("TdxWireframe", {{"points", pts}});
    w->setField(*TdxPoint::TDX_POINT, w->fieldAt(*TdxWireframe::TDX_WIREFRAME, wire, "position"), "y", -2.0);
    // A record with no fields set, used below as the target when the view is moved.
    std::int32_t empty = w->writeRecord("TdxWireframe", {});
    w->setRootList(w->writeList(*::tdx::core::TdxTypes::DYNAMIC,
                                {w->recordRef("TdxWireframe", wire), w->recordRef("TdxWireframe", empty)}));
    auto r = readerOf(w->finishBuffer());
    // The first element is taken straight from a list that is not kept; the view lives on by
    // itself.
    auto wf = r->getRoot().as<::tdx::io::TdxDynamicList>()->readObject().as<TdxWireframe>();
    ASSERT_TRUE(wf);

    auto points = callByName(*wf, "getPoints").as<::tdx::io::TdxList>();
    ASSERT_TRUE(points);
    // The getter found by name and the direct one have to hand out the same object, not two lists
    // with separate cursors.
    EXPECT_EQ(points.get(), &wf->getPoints());
    EXPECT_EQ(points->length(), 2);
    points->getNextObject();
    EXPECT_EQ(callByName(*points->getNextObject(), "getX"), rt::Dynamic(7.0));
    // The view's list is also visible as a field under its private name, but for reading only:
    // setting it is refused, so a script cannot swap the list out.
    EXPECT_EQ(wf->getFieldByName("_points").as<::tdx::io::TdxList>(), points);
    EXPECT_EQ(errorOf([&] { wf->setFieldByName("_points", rt::Dynamic()); }), "Invalid field:_points");
    // Creating a list needs room for new data, which a reader does not give, so the call by name
    // fails as the direct one does.
    EXPECT_EQ(errorOf([&] { callByName(*wf, "createPoints", {1}); }), "Can't allocate new objects when reading");

    auto position = callByName(*wf, "getPosition").as<TdxPoint>();
    ASSERT_TRUE(position);
    // The wireframe's address plus 4, the offset of its inline position.
    EXPECT_EQ(position->getAddress(), wire + 4);
    EXPECT_EQ(callByName(*position, "getY"), rt::Dynamic(-2.0));

    // Re-pointed at a record with no list: the same list object, now empty.
    wf->setAddress(empty);
    // It is this getter call that re-points the list after setAddress, so the length of 0 is to be
    // checked after it.
    EXPECT_EQ(callByName(*wf, "getPoints").as<::tdx::io::TdxList>(), points);
    EXPECT_EQ(points->length(), 0);

    auto type = callByName(*wf, "getTdxType").as<ComposedType>();
    // Identity again: the type handed to scripts is the object held in the class's static.
    EXPECT_EQ(type, TdxWireframe::TDX_WIREFRAME);
    EXPECT_EQ(callByName(*position, "getTdxType").as<ComposedType>(), TdxPoint::TDX_POINT);
    EXPECT_EQ(rt::Dynamic(type).toString(), "TdxType [name=TdxWireframe]");

    rt::Array names;
    wf->listFieldNames(names);
    std::vector<std::string> listed;
    for (int i = 0; i < names.length(); ++i) listed.push_back(names.get(i).toString());
    // Only the view's two private sub-views are listed; scalar values have no field of their own
    // and are reached through getters.
    EXPECT_EQ(listed, (std::vector<std::string>{"_position", "_points"}));

    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.io.tdx.shape.TdxWireframe");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->getStatic("TDX_WIREFRAME").value.as<ComposedType>(), TdxWireframe::TDX_WIREFRAME);
    // Field descriptors are statics too, so a script can reach the same object the C++ code uses.
    EXPECT_EQ(cls->getStatic("position").value.as<::tdx::core::TdxField>(), TdxWireframe::position);
    ASSERT_TRUE(cls->getStaticFunction("initializeType"));
    // The list maker takes the reader and returns a list already set up for this element type,
    // with a TdxWireframe view in obj.
    auto made = cls->getStaticFunction("new_TdxWireframe_list")->call({rt::Dynamic(r)}).as<::tdx::io::TdxList>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, TdxWireframe::TDX_WIREFRAME.get());
    EXPECT_TRUE(std::dynamic_pointer_cast<TdxWireframe>(made->obj));
}

TEST(SchemaViewsTest, TypedefsIsReachableByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.io.tdx.Typedefs");
    ASSERT_TRUE(cls);
    // The set is a single shared instance, so the static function, the static field and the C++
    // accessor must all lead to the same object.
    auto set = cls->getStaticFunction("get")->call({}).as<Typedefs>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set.get(), &Typedefs::get());
    EXPECT_EQ(cls->getStatic("instance").value.as<Typedefs>(), set);
    EXPECT_EQ(callByName(*set, "getHash"), rt::Dynamic(1466594936));
    // Only the lookup is checked; the function is not called on the shared set.
    EXPECT_TRUE(set->getFieldByName("addTypes").asFunction());
}

}  // namespace

}  // namespace tdx_schema_test
