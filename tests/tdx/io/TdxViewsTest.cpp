// Record views, list views and dynamic values over hand-laid bytes, so the
// layout is pinned independently of the writer.

#include "runtime/ScriptError.h"
#include "support/TdxBytes.h"
#include "support/tdx/TestChild.h"
#include "support/tdx/TestFlags.h"
#include "support/tdx/TestRecord.h"
#include "support/tdx/TestTypedefs.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/core/header/TdxHeader.h"
#include "tdx/io/TdxBoolList.h"
#include "tdx/io/TdxDynamicHelper.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxFloatList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxReader.h"
#include "tdx/io/TdxStringList.h"

#include <gtest/gtest.h>

#include <functional>

namespace tdx_views_test {

using namespace testsupport;
using namespace tdx::io;
using tdx::core::TdxObject;

namespace {

// Lays files out byte by byte with a small builder and reads them through record views, list views
// and dynamic values, checking addresses as well as values. Numbers are big-endian and packed
// without padding. A dynamic is 8 bytes, a typecode and a payload; a list starts with a count and
// an element typecode, also 8 bytes, and its elements follow. Strings are stored as indexes into a
// table that the header points to. Getters and next() can move views handed out earlier, so many
// checks turn on which view moved and when.
constexpr std::int32_t H = TestTypedefs::HASH;
// Typecodes of the test set.
constexpr std::int32_t BOOL = 0, INT = 1, FLOAT = 2, STRING = 3, LIST = 4, DYNAMIC = 5, POINT = 9, FLAGS = 10,
                       RECORD = 11, CHILD = 12;

// Returns the message of the script error that f raises. Other exceptions pass through and fail
// the test; without an error the marker text below comes back, which matches no expected message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "<no error>";
}

// One TestRecord at 24, laid out by hand:
//   24 flag, 25 count, 29 ratio, 33 label, 37 values, 41 origin (x, y),
//   49 extra (dynamic), 57 points; then the lists and the string table.
class HandLaidRecord : public ::testing::Test {
protected:
    void SetUp() override {
        TestTypedefs::get();
        // The root is a record reference: typecode RECORD with address 24, right after the header.
        // The string table's 105 is fixed in advance, so the size checks below have to hold.
        TdxBytes b = TdxBytes::header(1, H, 0, 105, RECORD, 24);
        // In field order; label holds 1, an index into the string table, while values and points
        // hold the addresses 61 and 81. The record takes 37 bytes and ends at 24 + 37 = 61.
        b.u8(1).i32(-7).f32(2.5f).i32(1).i32(61).f32(1.5f).f32(-3.0f).i32(INT).i32(42).i32(81);
        // A fatal failure in SetUp keeps the test body from running, so a layout slip shows up
        // here and not as odd values later.
        ASSERT_EQ(b.size(), 61);
        // 8 bytes of list header and 3 * 4 of elements: 61 + 20 = 81.
        b.i32(3).i32(INT).i32(10).i32(20).i32(30);  // values at 61
        ASSERT_EQ(b.size(), 81);
        b.i32(2).i32(POINT).f32(1).f32(2).f32(3).f32(4);  // points at 81
        ASSERT_EQ(b.size(), 105);
        // Two pointers follow the count, so the first string starts at 105 + 4 + 2 * 4 = 117.
        b.i32(2).i32(117).i32(121).str("").str("label");  // string table at 105
        bytes = b;
        reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
        reader->readData(bytes.buffer());
    }

    TdxBytes bytes;
    std::shared_ptr<TdxReader> reader;
};

TEST_F(HandLaidRecord, GettersReadEveryFieldInPlace) {
    auto root = reader->getRoot().as<TestRecord>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getAddress(), 24);
    EXPECT_TRUE(root->getFlag());
    EXPECT_EQ(root->getCount(), -7);
    EXPECT_EQ(root->getRatio(), 2.5);
    EXPECT_EQ(root->getLabel(), "label");
    EXPECT_EQ(root->getExtra(), rt::Dynamic(42));

    TestPoint& origin = root->getOrigin();
    // The fields before origin take 1 + 4 + 4 + 4 + 4 = 17 bytes, and 24 + 17 = 41.
    EXPECT_EQ(origin.getAddress(), 41);
    EXPECT_EQ(origin.getX(), 1.5);
    EXPECT_EQ(origin.getY(), -3.0);

    TdxIntList& values = root->getValues();
    ASSERT_EQ(values.length(), 3);
    EXPECT_EQ(values.elementAddress, 69);
    EXPECT_EQ(values.readInt(), 10);
    EXPECT_EQ(values.readInt(), 20);
    EXPECT_EQ(values.readInt(), 30);

    TdxList& points = root->getPoints();
    ASSERT_EQ(points.length(), 2);
    auto& first = points.next<TestPoint>();
    EXPECT_EQ(first.getAddress(), 89);
    EXPECT_EQ(first.getY(), 2.0);
    auto& second = points.next<TestPoint>();
    EXPECT_EQ(&first, &second);  // one element view, moved
    // The view now stands at 89 + 8 = 97, the second point.
    EXPECT_EQ(first.getX(), 3.0);
}

TEST_F(HandLaidRecord, ListAndInlineGettersHandOutTheViewsOwnSubViews) {
    auto root = reader->getRoot().as<TestRecord>();
    TdxIntList& values = root->getValues();
    // Moves the cursor to the second element, so that the rewind can be seen.
    values.readInt();
    EXPECT_EQ(&root->getValues(), &values);
    EXPECT_EQ(values.readInt(), 10);  // the getter rewound the cursor
    EXPECT_EQ(&root->getOrigin(), &root->getOrigin());

    // A getter's result is valid until the getter is called again: moving
    // the owning view changes nothing until then.
    TestPoint& origin = root->getOrigin();
    // Only addresses are compared on this view from here on, so it does not matter that 0 is the
    // header. Once getOrigin runs again, the sub-view moves to 0 + 17.
    root->setAddress(0);
    EXPECT_EQ(origin.getAddress(), 41);
    EXPECT_EQ(values.getAddress(), 61);
    EXPECT_EQ(&root->getOrigin(), &origin);
    EXPECT_EQ(origin.getAddress(), 17);
    // Each getRoot decodes anew.
    EXPECT_NE(reader->getRoot().as<TestRecord>().get(), root.get());
}

TEST_F(HandLaidRecord, HeaderViewReadsTheFixedHeader) {
    auto& h = *reader->getHeader();
    EXPECT_EQ(h.getVersion(), 1);
    EXPECT_EQ(h.getTypeTableHash(), H);
    EXPECT_EQ(h.getTypeTablePointer(), 0);
    // Read from byte 12, the slot that other tests patch once the table's place is known.
    EXPECT_EQ(h.getStringTablePointer(), 105);
    EXPECT_EQ(h.getTdxType()->getName(), "TdxHeader");
    EXPECT_EQ(errorOf([&] { h.setVersion(2); }), "Can't write on an TDX reader");
    EXPECT_EQ(errorOf([&] { h.allocateNew(); }), "Can't allocate on an TDX reader");
}

TEST_F(HandLaidRecord, WriterSideOperationsRaiseOnAReader) {
    auto root = reader->getRoot().as<TestRecord>();
    EXPECT_EQ(errorOf([&] { root->setCount(1); }), "Can't write on an TDX reader");
    EXPECT_EQ(errorOf([&] { root->setExtra(1); }), "Can't write on an TDX reader");
    EXPECT_EQ(errorOf([&] { root->createValues(2); }), "Can't allocate new objects when reading");
    EXPECT_EQ(errorOf([&] { root->allocateNew(); }), "Can't allocate on an TDX reader");
    TdxObject bare(reader);
    EXPECT_EQ(errorOf([&] { bare.getTdxType(); }), "Must override getTdxType in TdxObject subclasses");
    // A list has no descriptor of its own; its element type is read from the stored list header
    // instead.
    TdxIntList list(reader);
    EXPECT_EQ(errorOf([&] { list.getTdxType(); }), "Must override getTdxType in TdxObject subclasses");
}

// Dynamic values and lists, each case at its own address.
TEST(TdxDynamicTest, DecodesEveryKindOfPayload) {
    TestTypedefs::get();
    // The string table pointer starts at 0 and is patched at the end, when the total size of the
    // payloads is known.
    TdxBytes b = TdxBytes::header(1, H, 0, 0);
    auto at = [&](auto&& lay) {
        std::int32_t a = b.size();
        lay();
        return a;
    };
    std::int32_t zeros = at([&] { b.i32(0).i32(0); });
    std::int32_t trueByte = at([&] { b.i32(BOOL).u8(1).u8(0).u8(0).u8(0); });
    // Big-endian, the 1 is laid as 00 00 00 01, so the byte that is read is 0.
    std::int32_t lowByteOnly = at([&] { b.i32(BOOL).i32(1); });  // only the payload's first byte counts
    std::int32_t integer = at([&] { b.i32(INT).i32(-123456); });
    std::int32_t real = at([&] { b.i32(FLOAT).f32(0.25f); });
    std::int32_t text = at([&] { b.i32(STRING).i32(0); });
    std::int32_t noList = at([&] { b.i32(LIST).i32(0); });
    std::int32_t recordAtZero = at([&] { b.i32(CHILD).i32(0); });
    std::int32_t dynamicType = at([&] { b.i32(DYNAMIC).i32(0); });
    std::int32_t badType = at([&] { b.i32(77).i32(0); });
    // b.size() is taken after the typecode has been laid, since C++17 evaluates the object of a
    // chained call before its arguments. It is then 4 past the start of the dynamic, and adding 4
    // for the pointer itself gives the first byte after the dynamic, where the list starts.
    std::int32_t listOfLists = at([&] { b.i32(LIST).i32(b.size() + 4).i32(1).i32(LIST).i32(0); });
    std::int32_t listOfDynamics = at([&] { b.i32(LIST).i32(b.size() + 4).i32(2).i32(DYNAMIC).i32(INT).i32(5).i32(INT).i32(6); });
    std::int32_t listOfFlags = at([&] { b.i32(LIST).i32(b.size() + 4).i32(1).i32(FLAGS).u8(0).i32(9).f32(1); });
    std::int32_t listOfStrings = at([&] { b.i32(LIST).i32(b.size() + 4).i32(1).i32(STRING).i32(0); });
    std::int32_t stringTable = b.size();
    b.i32(1).i32(stringTable + 8).str("txt");
    b.setI32(12, stringTable);
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, false);
    reader->readData(b.buffer("dyn.tdx"));
    auto read = [&](std::int32_t a) { return TdxDynamicHelper::readDynamic(reader, a); };

    EXPECT_TRUE(read(zeros).isBool());
    EXPECT_FALSE(read(zeros).boolValue());  // there is no null typecode
    EXPECT_EQ(read(trueByte), rt::Dynamic(true));
    EXPECT_EQ(read(lowByteOnly), rt::Dynamic(false));
    EXPECT_EQ(read(integer), rt::Dynamic(-123456));
    EXPECT_TRUE(read(integer).isInt());
    EXPECT_EQ(read(real), rt::Dynamic(0.25));
    EXPECT_EQ(read(text), rt::Dynamic("txt"));
    // Pointer 0 means no list and gives null, yet for a record it is an ordinary address and gives
    // a view at 0.
    EXPECT_TRUE(read(noList).isNull());
    auto child = read(recordAtZero).as<TestChild>();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getAddress(), 0);
    EXPECT_EQ(child->getTdxType(), TestChild::TDX_TEST_CHILD.get());
    // A payload cannot itself be dynamic, though the elements of a list can be, as listOfDynamics
    // shows.
    EXPECT_EQ(errorOf([&] { read(dynamicType); }), "Can't create an instance of type dynamic");
    // 77 lies past the 13 types of the test set; the error has to name the file.
    EXPECT_NE(errorOf([&] { read(badType); }).find("dyn.tdx"), std::string::npos);
    EXPECT_EQ(errorOf([&] { read(listOfLists); }), "Can't create an instance of type list");

    auto dynamics = read(listOfDynamics).as<TdxDynamicList>();
    ASSERT_TRUE(dynamics);
    EXPECT_EQ(dynamics->elementSize, 8);
    EXPECT_EQ(dynamics->readObject(), rt::Dynamic(5));
    EXPECT_EQ(dynamics->readObject(), rt::Dynamic(6));
    auto flags = read(listOfFlags).as<TdxList>();
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->next<TestFlags>().getCount(), 9);
    auto strings = read(listOfStrings).as<TdxStringList>();
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->readString(), "txt");
    // Every decoding makes a new view.
    EXPECT_NE(read(recordAtZero).as<TestChild>().get(), child.get());
}

TEST(TdxDynamicTest, PoolSharesOneViewPerType) {
    TestTypedefs::get();
    TdxBytes b = TdxBytes::header(1, H, 0, 40);
    // Both addresses lie past the end of this 44-byte file. That does no harm here, as only the
    // views' addresses are checked and no field is read.
    b.i32(FLAGS).i32(100).i32(FLAGS).i32(200);  // 24, 32
    b.i32(0);                                   // string table at 40
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
    reader->readData(b.buffer());
    auto pool = TdxDynamicHelper::createObjectPool();
    auto first = TdxDynamicHelper::readDynamicUsingPool(reader, 24, pool).as<TestFlags>();
    auto second = TdxDynamicHelper::readDynamicUsingPool(reader, 32, pool).as<TestFlags>();
    EXPECT_EQ(first.get(), second.get());
    // The first result has moved too, so a pooled value has to be used before the next one of its
    // type is read.
    EXPECT_EQ(first->getAddress(), 200);
    // Both temporaries live until the end of the statement, so different pointers do prove two
    // views.
    EXPECT_NE(TdxDynamicHelper::readDynamic(reader, 24).as<TestFlags>().get(),
              TdxDynamicHelper::readDynamic(reader, 32).as<TestFlags>().get());
}

TEST(TdxListTest, TheStoredElementTypeSetsTheStep) {
    TestTypedefs::get();
    TdxBytes b = TdxBytes::header(1, H, 0, 0);
    std::int32_t ints = b.size();  // 24
    b.i32(3).i32(INT).i32(7).i32(8).i32(9);
    std::int32_t dynamics = b.size();  // 44
    b.i32(2).i32(DYNAMIC).i32(INT).i32(1).i32(INT).i32(2);
    std::int32_t flags = b.size();  // 68
    b.i32(2).i32(FLAGS).u8(1).i32(11).f32(0.5f).u8(0).i32(22).f32(1.5f);
    std::int32_t mixed = b.size();  // 94
    b.i32(2).i32(BOOL).u8(1).u8(0);
    std::int32_t floats = b.size();
    b.i32(1).i32(FLOAT).f32(-2.0f);
    std::int32_t table = b.size();
    b.i32(0);
    b.setI32(12, table);
    // The addresses come from 24 + 8 + 3 * 4, 44 + 8 + 2 * 8 and 68 + 8 + 2 * 9; later checks
    // build on them.
    ASSERT_EQ(dynamics, 44);
    ASSERT_EQ(flags, 68);
    ASSERT_EQ(mixed, 94);
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
    reader->readData(b.buffer());

    TdxIntList list(reader);
    list.setAddress(ints);
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(list.readInt(), 7);
    EXPECT_EQ(list.readInt(), 8);
    EXPECT_EQ(list.readInt(), 9);
    list.setAddress(ints);  // rewinds
    EXPECT_EQ(list.readInt(), 7);

    // An integer list over dynamic elements steps 8 bytes: it reads the typecodes.
    list.setAddress(dynamics);
    EXPECT_EQ(list.elementSize, 8);
    EXPECT_EQ(list.type, tdx::core::TdxTypes::DYNAMIC.get());
    EXPECT_EQ(list.readInt(), INT);
    EXPECT_EQ(list.readInt(), INT);
    EXPECT_EQ(list.elementAddress, dynamics + 8 + 16);

    auto records = TestFlags::TDX_TEST_FLAGS->createList(reader);
    records->setAddress(flags);
    EXPECT_EQ(records->elementSize, 9);
    auto& f = records->next<TestFlags>();
    EXPECT_EQ(f.getAddress(), 76);
    EXPECT_EQ(f.getCount(), 11);
    // One step of 9 from 76. This call moves f as well, so the reads of f after it see the second
    // record.
    EXPECT_EQ(records->next<TestFlags>().getAddress(), 85);
    EXPECT_FALSE(f.getFlag());
    EXPECT_EQ(f.getRatio(), 1.5);

    TdxBoolList bools(reader);
    bools.setAddress(mixed);
    EXPECT_TRUE(bools.readBool());
    EXPECT_FALSE(bools.readBool());
    TdxFloatList fl(reader);
    fl.setAddress(floats);
    EXPECT_EQ(fl.readFloat(), -2.0);

    // Address 0 stands for no list: the view is cleared rather than filled from the header bytes
    // at 0.
    list.setAddress(0);
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(list.elementSize, 0);
    EXPECT_EQ(list.type, nullptr);
    EXPECT_EQ(list.elementAddress, 0);
}

TEST(TdxListTest, CountsTheFileCannotHoldAreErrors) {
    TestTypedefs::get();
    TdxBytes b = TdxBytes::header(1, H, 0, 0);
    b.i32(-1).i32(INT);           // 24: negative count
    b.i32(1000).i32(INT).i32(5);  // 32: more elements than bytes
    // 0x7fffffff * 8 does not fit in 32 bits; cut to 32 it is -8, which a plain comparison with
    // the file size would let through.
    b.i32(0x7fffffff).i32(DYNAMIC);
    b.i32(1).i32(99).i32(0);      // 52: a typecode outside the type table
    std::int32_t table = b.size();
    b.i32(0);
    b.setI32(12, table);
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
    reader->readData(b.buffer("lists.tdx"));
    TdxIntList list(reader);
    for (std::int32_t a : {24, 32, 44}) {
        std::string e = errorOf([&] { list.setAddress(a); });
        EXPECT_NE(e.find("Bad list at address " + std::to_string(a) + " in lists.tdx"), std::string::npos) << e;
    }
    // One element fits in the bytes here, so the count passes and the type lookup is what fails.
    std::string e = errorOf([&] { list.setAddress(52); });
    EXPECT_NE(e.find("Typecode 99"), std::string::npos) << e;
    EXPECT_NE(e.find("lists.tdx"), std::string::npos) << e;
}

// Views near the end of the bytes: whatever lies past the end reads as
// zero bytes, whether a view straddles the end or a cursor runs past its
// list into it; a list that does not fit is refused whole.
TEST(TdxListTest, ViewsAtTheEndOfTheBytesReadZerosPastIt) {
    TestTypedefs::get();
    TdxBytes b = TdxBytes::header(1, H, 0, 24);
    b.i32(0);                                    // 24: string table
    b.i32(1).i32(FLAGS).u8(1).i32(11).f32(0.5f);  // 28: one record, fits exactly
    std::int32_t ints = b.size();                 // 45
    b.i32(2).i32(INT).i32(5).i32(6);
    // The elements would start at 69 and need 12 bytes, but only 10 remain before 79.
    std::int32_t tooLong = b.size();  // 61: one element more than the bytes hold
    b.i32(3).i32(INT).i32(7);
    b.u8(1).i32(77).u8(0x40);  // 73: a record whose ratio has only its first byte
    ASSERT_EQ(b.size(), 79);
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
    reader->readData(b.buffer("end.tdx"));

    auto records = TestFlags::TDX_TEST_FLAGS->createList(reader);
    records->setAddress(28);
    auto& f = records->next<TestFlags>();
    EXPECT_TRUE(f.getFlag());
    EXPECT_EQ(f.getCount(), 11);
    EXPECT_EQ(f.getRatio(), 0.5);

    f.setAddress(73);  // straddles the end
    EXPECT_TRUE(f.getFlag());
    EXPECT_EQ(f.getCount(), 77);
    EXPECT_EQ(f.getRatio(), 2.0);  // 0x40 then zeros
    // The flag falls on a zero byte inside the count of the record at 73, count starts at 76, and
    // ratio at 80, past the end.
    f.setAddress(75);
    EXPECT_FALSE(f.getFlag());
    EXPECT_EQ(f.getCount(), 0x004D4000);  // 00 4D 40, then past the end
    EXPECT_EQ(f.getRatio(), 0.0);
    f.setAddress(79);  // wholly past it
    EXPECT_FALSE(f.getFlag());
    EXPECT_EQ(f.getCount(), 0);

    TdxIntList list(reader);
    list.setAddress(ints);
    ASSERT_EQ(list.length(), 2);
    EXPECT_EQ(list.readInt(), 5);
    EXPECT_EQ(list.readInt(), 6);
    // The cursor goes on past the list: the bytes after it, then the end.
    EXPECT_EQ(list.readInt(), 3);
    // Skips the refused list's typecode at 65 and its 7 at 69.
    for (int k = 0; k < 2; ++k) list.readInt();
    EXPECT_EQ(list.readInt(), 0x01000000);  // 73: the straddling record
    EXPECT_EQ(list.readInt(), 0x4D400000);  // 77, 78, then past the end
    EXPECT_EQ(list.readInt(), 0);

    std::string e = errorOf([&] { list.setAddress(tooLong); });
    EXPECT_NE(e.find("Bad list at address 61 in end.tdx"), std::string::npos) << e;
}

TEST(TdxListTest, AnElementViewThatIsAListIsRepointedAsAList) {
    TestTypedefs::get();
    // 24: a list of one integer element whose bytes are a list of two integers.
    TdxBytes b = TdxBytes::header(1, H, 0, 0);
    // The outer header announces one integer, so its element starts at 32, where the 2 and INT
    // serve as a second list header.
    b.i32(1).i32(INT).i32(2).i32(INT).i32(5).i32(6);
    std::int32_t table = b.size();
    b.i32(0);
    b.setI32(12, table);
    auto reader = std::make_shared<TdxReader>(TestTypedefs::get(), false, true);
    reader->readData(b.buffer());
    TdxList outer(reader, tdx::core::TdxTypes::INTEGER.get(), std::make_shared<TdxIntList>(reader));
    outer.setAddress(24);
    // next() has to point the element view as a list, reading the count and typecode at 32; with
    // the address alone set, its length and cursor would be stale.
    auto& inner = outer.next<TdxIntList>();
    EXPECT_EQ(inner.getAddress(), 32);
    EXPECT_EQ(inner.length(), 2);
    EXPECT_EQ(inner.readInt(), 5);
    EXPECT_EQ(inner.readInt(), 6);
}

}  // namespace

}  // namespace tdx_views_test
