// Files laid out by the writer and read back: views writing through their
// setters, records written by field name, stored type information and the
// full walk over everything reachable.

#include "runtime/ScriptError.h"
#include "support/TdxBytes.h"
#include "support/tdx/TestChild.h"
#include "support/tdx/TestFlags.h"
#include "support/tdx/TestTypedefs.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/core/reflect/SubstituteType.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxReader.h"
#include "tdx/io/TdxStringList.h"
#include "tdxwriter/TdxWalker.h"
#include "tdxwriter/TdxWriter.h"

#include <gtest/gtest.h>

namespace tdx_round_trip_test {

using namespace testsupport;
using namespace tdx::io;
using tdx::core::ComposedType;
using tdx::core::TdxTypes;
using tdxwriter::TdxWriter;

namespace {

// Builds files in memory with the writer, reopens them through this helper and compares what the
// views return with what was put in. Data goes from view setters or named fields into the writer,
// out as one finished buffer, and back through a reader's root value. Views find their fields
// through type descriptors shared by the whole process, so a test that moves those offsets has to
// put them back. Later tests store type descriptions in the file or follow references that loop.
std::shared_ptr<TdxReader> read(const std::shared_ptr<const ByteBuffer>& bytes, bool eager = true,
                                bool stored = false, const tdx::core::TdxTypedefSet& set = TestTypedefs::get()) {
    // The reader's constructor takes stored before eager, the reverse of this helper's parameters;
    // both are bool, so a swap would compile silently.
    auto r = std::make_shared<TdxReader>(set, stored, eager);
    r->readData(bytes);
    return r;
}

// A file whose root is a dynamic list of a TestRecord, a TestChild and 3.5,
// written through the views' own setters.
std::shared_ptr<const ByteBuffer> writeSample() {
    auto w = TdxWriter::create(TestTypedefs::get());
    auto rec = std::make_shared<TestRecord>(w);
    rec->allocateNew();
    rec->setFlag(true);
    rec->setCount(123456789);
    rec->setRatio(-0.75);
    rec->setLabel("first");
    auto& values = rec->createValues(3);
    values.writeInt(4);
    values.writeInt(-5);
    values.writeInt(6);
    rec->getOrigin().setX(10);
    rec->getOrigin().setY(20);
    rec->setExtra("extra text");
    auto& points = rec->createPoints(2);
    for (int i = 0; i < 2; ++i) {
        // next() moves one shared element view along the list, so p has to be filled before the
        // next call; the second point becomes (1, 100).
        auto& p = points.next<TestPoint>();
        p.setX(i);
        p.setY(i * 100);
    }

    auto child = std::make_shared<TestChild>(w);
    child->allocateNew();
    child->setLabel("second");
    child->setTail(-1);
    child->setExtra(rec);  // a record reference
    TdxStringList names(w);
    names.allocateNew(2);
    names.writeString("a");
    names.writeString("first");  // shares the string of the label

    // The root comes last, since its elements refer to things already allocated, apart from 3.5,
    // which is stored as a value. Four elements are reserved, and the four writes below fill them
    // in the order the reading test expects.
    auto root = std::make_shared<TdxDynamicList>(w);
    root->allocateNew(4);
    root->writeObject(rec);
    root->writeObject(child);
    root->writeObject(3.5);
    root->writeObject(std::make_shared<TdxStringList>(names));
    w->setRoot(root);
    return w->finishBuffer("sample.tdx");
}

TEST(TdxRoundTripTest, ViewsWrittenThroughSettersReadBack) {
    auto bytes = writeSample();
    for (bool eager : {true, false}) {
        auto r = read(bytes, eager);
        auto root = r->getRoot().as<TdxDynamicList>();
        ASSERT_TRUE(root);
        ASSERT_EQ(root->length(), 4);
        auto rec = root->readObject().as<TestRecord>();
        ASSERT_TRUE(rec);
        EXPECT_TRUE(rec->getFlag());
        EXPECT_EQ(rec->getCount(), 123456789);
        EXPECT_EQ(rec->getRatio(), -0.75);
        EXPECT_EQ(rec->getLabel(), "first");
        auto& values = rec->getValues();
        ASSERT_EQ(values.length(), 3);
        EXPECT_EQ(values.readInt(), 4);
        EXPECT_EQ(values.readInt(), -5);
        EXPECT_EQ(values.readInt(), 6);
        EXPECT_EQ(rec->getOrigin().getY(), 20);
        EXPECT_EQ(rec->getExtra(), rt::Dynamic("extra text"));
        auto& points = rec->getPoints();
        ASSERT_EQ(points.length(), 2);
        // Steps over point 0, so the next call lands on point 1, whose y is 1 * 100.
        points.getNextObject();
        EXPECT_EQ(points.next<TestPoint>().getY(), 100);

        auto child = root->readObject().as<TestChild>();
        ASSERT_TRUE(child);
        EXPECT_EQ(child->getLabel(), "second");
        EXPECT_EQ(child->getTail(), -1);
        EXPECT_EQ(child->getValues().length(), 0);  // a list field never written holds 0
        auto ref = child->getExtra().as<TestRecord>();
        ASSERT_TRUE(ref);
        // Addresses are compared, not pointers: two decodings give two views, and equal addresses
        // show that the child refers to the first record rather than to a copy.
        EXPECT_EQ(ref->getAddress(), rec->getAddress());
        EXPECT_EQ(root->readObject(), rt::Dynamic(3.5));
        auto names = root->readObject().as<TdxStringList>();
        ASSERT_TRUE(names);
        EXPECT_EQ(names->readString(), "a");
        EXPECT_EQ(names->readString(), "first");
    }
}

TEST(TdxRoundTripTest, WriterLaysOutTheHeaderAndStringTable) {
    auto w = TdxWriter::create(TestTypedefs::get());
    // An integer root needs no allocation: typecode 1 and the value 7 sit in the last two header
    // slots. The table can therefore start at 24, and its string at 24 + 4 for the count + 4 for
    // one pointer = 32.
    w->setRoot(7);
    w->addString("ab");
    auto bytes = w->finish();
    // Header, string table right after it: count 1, the record at 32.
    TdxBytes expected = TdxBytes::header(1, TestTypedefs::HASH, 0, 24, 1, 7).i32(1).i32(32).str("ab");
    EXPECT_EQ(bytes, expected.bytes());
}

TEST(TdxRoundTripTest, RecordsWrittenByFieldName) {
    auto w = TdxWriter::create(TestTypedefs::get());
    const ComposedType& type = *TestChild::TDX_TEST_CHILD;
    std::int32_t at = w->allocateRecord(type);
    w->setField(type, at, "tail", 99);
    w->setField(type, at, "count", 5);
    w->setField(type, at, "ratio", 0.5);
    w->setField(type, at, "label", "named");
    w->setField(type, at, "values", w->writeList(*TdxTypes::INTEGER, {1, 2}));
    w->setField(type, at, "extra", true);
    std::int32_t pts = w->allocateList(*TestPoint::TDX_TEST_POINT, 1);
    w->setField(*TestPoint::TDX_TEST_POINT, w->elementAt(pts, 0), "y", 8.0);
    w->setField(type, at, "points", pts);
    // origin is stored inline, so its y lies at the record's address + origin's offset + y's
    // offset within a point. setField refuses such a field as a whole, as the second check below
    // shows.
    w->writeFloat(w->fieldAt(type, at, "origin") + TestPoint::y->getAddress(), 4.0);
    EXPECT_THROW(w->setField(type, at, "nope", 1), std::invalid_argument);
    EXPECT_THROW(w->setField(type, at, "origin", 1), std::invalid_argument);
    auto view = std::make_shared<TestChild>(w);
    view->setAddress(at);
    w->setRoot(view);

    auto r = read(w->finishBuffer());
    auto c = r->getRoot().as<TestChild>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getTail(), 99);
    EXPECT_EQ(c->getCount(), 5);
    EXPECT_EQ(c->getRatio(), 0.5);
    EXPECT_EQ(c->getLabel(), "named");
    EXPECT_EQ(c->getValues().length(), 2);
    EXPECT_EQ(c->getExtra(), rt::Dynamic(true));
    EXPECT_EQ(c->getOrigin().getY(), 4.0);
    EXPECT_EQ(c->getPoints().next<TestPoint>().getY(), 8.0);
}

// The same type names as the test set, but TestFlags laid out in another
// order (ratio 0, count 4, flag 8), as an older or newer schema would.
class ShuffledTypedefs : public tdx::core::TdxTypedefSet {
public:
    ShuffledTypedefs() {
        TestTypedefs::get();
        flags->createField("ratio", TdxTypes::FLOAT.get());
        flags->createField("count", TdxTypes::INTEGER.get());
        flags->createField("flag", TdxTypes::BOOLEAN.get());
        // Called from this constructor, a virtual call reaches the addTypes below; from the base
        // constructor it could not, and flags would not exist yet.
        build();
    }
    // Position decides the typecode: codes 0 to 8 are taken before these, so they get 9 to 12,
    // with TestFlags at 10 as in the test set.
    void addTypes() override {
        types.push_back(TestPoint::TDX_TEST_POINT);
        types.push_back(flags);
        types.push_back(TestRecord::TDX_TEST_RECORD);
        types.push_back(TestChild::TDX_TEST_CHILD);
    }
    std::int32_t getHash() const override { return TestTypedefs::HASH; }
    std::shared_ptr<ComposedType> flags = std::make_shared<ComposedType>("TestFlags");
};

// Gives each test a file in the shuffled layout that also describes its types. Reconfiguring
// rewrites offsets in the shared descriptors, so the compiled ones are saved first and restored
// afterwards.
class StoredTypeInformation : public ::testing::Test {
protected:
    void SetUp() override {
        TestTypedefs::get();
        for (const auto& f : TestFlags::TDX_TEST_FLAGS->getFields()) saved.push_back(f->getAddress());
        auto w = TdxWriter::create(shuffled);
        std::int32_t at = w->allocateRecord(*shuffled.flags);
        w->setField(*shuffled.flags, at, "flag", true);
        w->setField(*shuffled.flags, at, "count", 77);
        w->setField(*shuffled.flags, at, "ratio", 1.25);
        // The root is the integer list below, so nothing in the file refers to this record; a test
        // can reach it only through this address.
        record = at;
        w->setRootList(w->writeList(*TdxTypes::INTEGER, {3}));
        w->setStoredTypes(TdxWriter::describe(shuffled));
        bytes = w->finishBuffer("stored.tdx");
    }
    void TearDown() override {
        // The compiled descriptors are shared by every test.
        const auto& fields = TestFlags::TDX_TEST_FLAGS->getFields();
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->setAddress(saved[i]);
    }

    ShuffledTypedefs shuffled;
    std::vector<std::int32_t> saved;
    std::int32_t record = 0;
    std::shared_ptr<const ByteBuffer> bytes;
};

TEST_F(StoredTypeInformation, ReconfiguredTypeReadsTheFilesLayout) {
    auto r = read(bytes, true, true);
    const auto& table = r->getTypeTable();
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[1], TdxTypes::INTEGER.get());  // basic names stand for the basic types
    EXPECT_EQ(table[10]->getName(), "TestFlags");
    EXPECT_NE(table[10], TestFlags::TDX_TEST_FLAGS.get());
    auto* child = dynamic_cast<tdx::core::reflect::SubstituteType*>(table[12]);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getParent(), table[11]);
    // 37 bytes inherited from TestRecord (1 + 4 + 4 + 4 + 4 + 8 + 8 + 4) and 4 for tail.
    EXPECT_EQ(child->getSize(), 41);
    EXPECT_EQ(child->findField("tail")->getType(), TdxTypes::INTEGER.get());

    auto view = std::make_shared<TestFlags>(r);
    // Compiled, count sits at offset 1. The stored bytes are 3F A0 00 00 for 1.25, 00 00 00 4D for
    // 77 and 01 for the flag, so it reads A0 00 00 00, a large negative number.
    view->setAddress(record);
    EXPECT_NE(view->getCount(), 77);  // compiled offsets read the wrong bytes
    // The view made earlier needs no change: it takes its offsets from the descriptor, and this
    // call rewrites them there.
    r->reconfigureComposition(*TestFlags::TDX_TEST_FLAGS);
    EXPECT_EQ(TestFlags::count->getAddress(), 4);
    EXPECT_TRUE(view->getFlag());
    EXPECT_EQ(view->getCount(), 77);
    EXPECT_EQ(view->getRatio(), 1.25);
    EXPECT_EQ(TestFlags::TDX_TEST_FLAGS->getSize(), 9);  // the size stays

    // Basic values still decode; records of rebuilt types cannot.
    auto root = r->getRoot().as<TdxIntList>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->readInt(), 3);
}

TEST_F(StoredTypeInformation, WithoutStoredInformationNothingChanges) {
    auto r = read(bytes, true, false);
    r->reconfigureComposition(*TestFlags::TDX_TEST_FLAGS);
    EXPECT_EQ(TestFlags::count->getAddress(), 1);
    EXPECT_EQ(TestFlags::ratio->getAddress(), 5);
}

TEST(TdxStoredTypesTest, RecordOfARebuiltTypeCannotBeDecoded) {
    auto w = TdxWriter::create(TestTypedefs::get());
    auto rec = std::make_shared<TestFlags>(w);
    rec->setAddress(w->allocateRecord(*TestFlags::TDX_TEST_FLAGS));
    w->setRoot(rec);
    // The description comes from the very set the reader uses, so the layouts agree. Decoding
    // still fails, because the reader's table then holds rebuilt types, which cannot create a
    // view.
    w->setStoredTypes(TdxWriter::describe(TestTypedefs::get()));
    auto r = read(w->finishBuffer(), true, true);
    try {
        r->getRoot();
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "Can't create an instance of type TestFlags");
    }
}

TEST(TdxWalkerTest, WalksEverythingReachableAndStopsOnCycles) {
    auto r = read(writeSample());
    tdxwriter::TdxWalker walker;
    walker.walk(r->getRoot());
    // At least every field of both records and every list element.
    EXPECT_GT(walker.values(), 30);

    // A dynamic list holding itself.
    auto w = TdxWriter::create(TestTypedefs::get());
    auto self = std::make_shared<TdxDynamicList>(w);
    std::int32_t at = self->allocateNew(1);
    // The list's only element becomes a list reference to its own address. Decoding it yields a
    // new view each time, so comparing view pointers would not reveal the loop.
    self->writeObject(self);
    w->setRoot(self);
    auto cyclic = read(w->finishBuffer());
    tdxwriter::TdxWalker w2;
    w2.walk(cyclic->getRoot());
    EXPECT_LT(w2.values(), 10);
    EXPECT_EQ(at, 24);
}

}  // namespace

}  // namespace tdx_round_trip_test
