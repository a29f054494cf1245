// The reader against hand-laid bytes: header checks and their messages,
// primitive reads at the buffer's edges, strings, and the errors that
// malformed content gives.

#include "runtime/ScriptError.h"
#include "support/TdxBytes.h"
#include "support/tdx/TestTypedefs.h"
#include "tdx/io/TdxReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace tdx_reader_test {

using testsupport::TdxBytes;
using testsupport::TestTypedefs;
using tdx::io::ByteBuffer;
using tdx::io::TdxReader;

namespace {

constexpr std::int32_t H = TestTypedefs::HASH;

// stored makes the reader take its types from the file's own type table; eager makes readData
// resolve the strings at once instead of on first read.
std::shared_ptr<TdxReader> makeReader(bool stored = false, bool eager = true) {
    return std::make_shared<TdxReader>(TestTypedefs::get(), stored, eager);
}

// Header, then a string table at 24 holding the given strings.
TdxBytes withStrings(const std::vector<std::string>& strings) {
    auto b = TdxBytes::header(1, H, 0, 24);
    b.i32(static_cast<std::int32_t>(strings.size()));
    // The first record follows the count and one 4-byte offset per string: with three strings that
    // is 24 + 4 + 12 = 40.
    std::int32_t at = 24 + 4 + 4 * static_cast<std::int32_t>(strings.size());
    for (const auto& s : strings) {
        // Each offset is written before its record exists, so it is worked out ahead: a record
        // takes 4 bytes of length plus the text's bytes, and the loop below has to write them in
        // the same order.
        b.i32(at);
        at += 4 + static_cast<std::int32_t>(s.size());
    }
    for (const auto& s : strings) b.str(s);
    return b;
}

// Gives a message to compare even when nothing is raised, so a missing error shows up as a plain
// mismatch. Exceptions of another type pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "<no error>";
}

TEST(TdxReaderTest, HeaderChecksComeInOrderWithTheirTexts) {
    struct Case {
        std::int32_t version, hash;
        const char* error;
    } cases[] = {
        {2, 12345, "Can't read tdx. Wrong version in fixture.tdx."},  // the version is checked first
        {2, H, "Can't read tdx. Wrong version in fixture.tdx."},
        {0, H, "Can't read tdx. Wrong version in fixture.tdx."},
        {1, 0, "Can't read tdx. Wrong typedef info in fixture.tdx."},
        {1, H + 1, "Can't read tdx. Wrong typedef info in fixture.tdx."},
    };
    for (const auto& c : cases) {
        // The trailing 0 is an empty string table at 24, which leaves version and hash as the
        // faults in these bytes. buffer() without a name calls them fixture.tdx.
        auto bytes = TdxBytes::header(c.version, c.hash, 0, 24).i32(0);
        EXPECT_EQ(errorOf([&] { makeReader()->readData(bytes.buffer()); }), c.error) << c.version << " " << c.hash;
    }
}

TEST(TdxReaderTest, EmptyStringTableReadsAndNoStringCanBeRead) {
    auto r = makeReader();
    r->readData(withStrings({}).buffer());
    // Without a stored type table the types come from TestTypedefs, where TestRecord has typecode
    // 11.
    EXPECT_EQ(r->getTypeTable().size(), 13u);
    EXPECT_EQ(r->getTypeTable()[11]->getName(), "TestRecord");
    // Offset 20 lies inside the header and holds 0, and even index 0 is out of range in an empty
    // table.
    std::string e = errorOf([&] { r->readString(20); });
    EXPECT_NE(e.find("String index 0"), std::string::npos) << e;
    EXPECT_NE(e.find("fixture.tdx"), std::string::npos) << e;
}

TEST(TdxReaderTest, CanReadNamesTheLastFailingCheck) {
    auto valid = TdxBytes::header(1, H, 0, 24).i32(0);
    // An empty type table at 24 and an empty string table at 28: a type table that is present is
    // enough here, even with no entries.
    auto withTable = TdxBytes::header(1, H, 24, 28).i32(0).i32(0);
    // When several checks fail, the last one gives the message. The four-byte file is too short
    // for a header and also lacks the hash, and the typetable is named; header(7, 7) with stored
    // types fails on version, hash and type information, and the last of these is named.
    struct Case {
        std::shared_ptr<const ByteBuffer> bytes;
        bool stored;
        std::optional<std::string> message;
    } cases[] = {
        {nullptr, false, "Missing header"},
        {TdxBytes().i32(1).buffer(), false, "Mismatched typetable"},
        {TdxBytes().i32(1).i32(H).buffer(), false, "Missing header"},
        {TdxBytes::header(3, H).buffer(), false, "Mismatched version -- 3"},
        {TdxBytes::header(-1, 0).buffer(), false, "Mismatched typetable"},
        {TdxBytes::header(1, 7).buffer(), false, "Mismatched typetable"},
        {valid.buffer(), true, "Missing required type information"},
        {TdxBytes::header(7, 7).buffer(), true, "Missing required type information"},
        {valid.buffer(), false, std::nullopt},
        {withTable.buffer(), true, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = makeReader(c.stored);
        EXPECT_EQ(r->canRead(c.bytes), c.message) << (c.message ? *c.message : "null");
        // canRead leaves the reader without bytes.
        EXPECT_EQ(r->byteLength(), 0);
    }
}

TEST(TdxReaderTest, CanReadFileReadsTheFirst24Bytes) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("tdx-canread-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    auto full = TdxBytes::header(1, H, 0, 24).i32(0).i32(99);
    EXPECT_EQ(makeReader()->canReadFile(write("ok.tdx", full.bytes())), std::nullopt);
    // 20 bytes end inside the header. That raises an error, whereas a header with wrong contents
    // is answered with a returned message.
    auto shortFile = write("short.tdx", std::vector<std::uint8_t>(full.bytes().begin(), full.bytes().begin() + 20));
    EXPECT_NE(errorOf([&] { makeReader()->canReadFile(shortFile); }).find("End of file"), std::string::npos);
    EXPECT_NE(errorOf([&] { makeReader()->canReadFile((dir / "none.tdx").string()); }).find("Can't open"),
              std::string::npos);
    // The checks above are EXPECTs, which carry on after a failure, so the folder is removed then
    // too.
    std::filesystem::remove_all(dir);
}

TEST(TdxReaderTest, ScalarReadsOutsideTheBufferReadZeros) {
    // 30 bytes: header, string table at 24 with no strings, then 0x12 0x34.
    auto b = TdxBytes::header(1, H, 0, 24).i32(0).u8(0x12).u8(0x34);
    ASSERT_EQ(b.size(), 30);
    auto r = makeReader();
    r->readData(b.buffer());
    EXPECT_EQ(r->readInt(28), 0x12340000);  // the two bytes become the high end
    // One byte is left here; the three missing ones count as zero.
    EXPECT_EQ(r->readInt(29), 0x34000000);
    EXPECT_EQ(r->readInt(30), 0);
    EXPECT_EQ(r->readInt(1 << 30), 0);
    // Adding the width of 4 to this offset would overflow a 32-bit integer, so the end of the
    // range can't be tested with a plain sum.
    EXPECT_EQ(r->readInt(2147483647), 0);
    EXPECT_EQ(r->readInt(-1), 0);
    EXPECT_EQ(r->readInt(-4), 0);
    // Byte 29 is 0x34: a value other than 1 counts as true as well.
    EXPECT_TRUE(r->readBool(29));
    EXPECT_FALSE(r->readBool(30));
    EXPECT_FALSE(r->readBool(-1));
    EXPECT_EQ(r->readFloat(30), 0.0);
    EXPECT_EQ(r->readInt(0), 1);
    EXPECT_EQ(r->readInt(4), H);
}

TEST(TdxReaderTest, FloatsAreSinglePrecisionWidened) {
    // The float lands at 28 and the integer at 32, where 0x7f800000 is the bit pattern of positive
    // infinity in single precision.
    auto b = TdxBytes::header(1, H, 0, 24).i32(0).f32(0.1f).i32(0x7f800000);
    auto r = makeReader();
    r->readData(b.buffer());
    // The cast matters: 0.1f widened is about 0.1000000015, so a comparison with the double 0.1
    // would fail.
    EXPECT_EQ(r->readFloat(28), static_cast<double>(0.1f));
    EXPECT_TRUE(std::isinf(r->readFloat(32)));
}

TEST(TdxReaderTest, StringsResolveThroughTheTable) {
    auto b = withStrings({"", "h\xc3\xa9llo", "x"});
    // Records start at 40, 44 and 54, as the accented letter takes two bytes, so the indices begin
    // at 59. Reads have to work at such unaligned offsets.
    std::int32_t indexAt = b.size();
    // The indices are in another order than the table, so a reader that ignored them would return
    // the wrong text.
    b.i32(1).i32(0).i32(2);
    for (bool eager : {true, false}) {
        auto r = makeReader(false, eager);
        r->readData(b.buffer());
        EXPECT_EQ(r->readString(indexAt), "h\xc3\xa9llo");
        EXPECT_EQ(r->readString(indexAt + 4), "");
        EXPECT_EQ(r->readString(indexAt + 8), "x");
        // Resolved once: the same slot comes back.
        EXPECT_EQ(&r->readString(indexAt + 4), &r->readString(indexAt + 4));
    }
}

TEST(TdxReaderTest, BrokenStringFailsWhenItIsResolved) {
    // Table at 24 with two strings at 36 and 41; string 1 claims 1000 bytes.
    auto b = TdxBytes::header(1, H, 0, 24).i32(2).i32(36).i32(41).str("a").i32(1000).u8('z');
    // 36 bytes up to the end of the table, 5 for the first record, then a length of 4 bytes and a
    // single byte of text.
    ASSERT_EQ(b.size(), 46);
    std::int32_t indexAt = b.size();
    b.i32(0).i32(1);
    auto eager = makeReader(false, true);
    // An eager reader resolves the whole table in readData, so one broken record fails the load.
    EXPECT_NE(errorOf([&] { eager->readData(b.buffer()); }).find("Out of bounds"), std::string::npos);

    auto lazy = makeReader(false, false);
    // The same bytes load here, because string 1 is not looked at before it is read.
    lazy->readData(b.buffer());
    EXPECT_EQ(lazy->readString(indexAt), "a");
    EXPECT_NE(errorOf([&] { lazy->readString(indexAt + 4); }).find("Out of bounds"), std::string::npos);
    // Still broken on the next read, not some other slot's text.
    EXPECT_NE(errorOf([&] { lazy->readString(indexAt + 4); }).find("Out of bounds"), std::string::npos);

    // The one record is at 24 + 4 + 4 = 32, and its length of -1 is refused like one that is too
    // large.
    auto negative = TdxBytes::header(1, H, 0, 24).i32(1).i32(32).i32(-1);
    EXPECT_NE(errorOf([&] { makeReader()->readData(negative.buffer()); }).find("Out of bounds"), std::string::npos);
}

TEST(TdxReaderTest, IndicesSharingAStringRecordDecodeItOnce) {
    // Entries 0 and 2 point at the same record.
    auto b = TdxBytes::header(1, H, 0, 24).i32(3).i32(40).i32(45).i32(40).str("a").str("b");
    std::int32_t indexAt = b.size();
    b.i32(0).i32(1).i32(2);
    for (bool eager : {true, false}) {
        auto r = makeReader(false, eager);
        r->readData(b.buffer());
        EXPECT_EQ(r->readString(indexAt + 8), "a");
        // Equal addresses show that both indices share one decoded string, not two equal copies.
        EXPECT_EQ(&r->readString(indexAt), &r->readString(indexAt + 8));
        EXPECT_EQ(r->readString(indexAt + 4), "b");
    }
}

TEST(TdxReaderTest, OverlappingStringRecordsCannotDecodeBeyondTheFilesSize) {
    // Twenty records 4 bytes apart, each one's text running to the end of the
    // file over the records after it: each is valid, together they would
    // decode to four times the file.
    const std::int32_t m = 20, records = 28 + 4 * m, end = records + 4 * m;
    auto b = TdxBytes::header(1, H, 0, 24).i32(m);
    for (std::int32_t k = 0; k < m; ++k) b.i32(records + 4 * k);
    // Record k has length 76 - 4k, from 76 down to 0. Together that is 760 bytes of text out of a
    // file of 188, and the length words of later records serve as text of earlier ones.
    for (std::int32_t k = 0; k < m; ++k) b.i32(end - (records + 4 * k + 4));
    ASSERT_EQ(b.size(), end);
    std::string e = errorOf([&] { makeReader(false, true)->readData(b.buffer("overlap.tdx")); });
    EXPECT_NE(e.find("overlap"), std::string::npos) << e;
    EXPECT_NE(e.find("overlap.tdx"), std::string::npos) << e;
}

TEST(TdxReaderTest, StoredTypesSharingOneLongFieldListAreRefused) {
    // 12 types whose records all point at one list of 8 fields.
    const std::int32_t types = 12, fields = 8;
    // The type table at 28 has a count and 12 offsets, which puts the shared type record at 80
    // and, 16 bytes on, the field list at 96.
    const std::int32_t table = 28, info = table + 4 + 4 * types, list = info + 16;
    auto b = TdxBytes::header(1, H, table, 24).i32(0).i32(types);
    // Twelve equal offsets make 8 stored fields count as 12 * 8 = 96.
    for (std::int32_t k = 0; k < types; ++k) b.i32(info);
    b.i32(0).i32(0).i32(list).i32(4);  // one type record, nameless
    b.i32(fields);
    for (std::int32_t j = 0; j < fields; ++j) b.i32(0).i32(0).i32(j);
    // Offset 12 of the header holds the string table's position. It pointed to the empty table at
    // 24 until now and moves to 196, behind the fields, since the names used above need a string
    // 0.
    b.setI32(12, b.size());
    // Since C++17 i32(1) is done before b.size() is evaluated, so the size is 200 and the offset
    // 204, just behind this word, where the empty string's record goes.
    b.i32(1).i32(b.size() + 4).str("");
    std::string e = errorOf([&] { makeReader(true)->readData(b.buffer("types.tdx")); });
    EXPECT_NE(e.find("Stored field lists overlap"), std::string::npos) << e;
    EXPECT_NE(e.find("types.tdx"), std::string::npos) << e;
}

TEST(TdxReaderTest, CountsAndIndicesOutsideTheFileAreErrorsNamingIt) {
    // The large counts exceed what the files could hold: 1 << 28 offsets would take 1 GiB, and
    // 0x7fffffff times 4 no longer fits in 32 bits. Each has to end in an error about the table.
    struct Case {
        const char* what;
        TdxBytes bytes;
        bool stored;
        const char* expected;
    } cases[] = {
        {"negative string count", TdxBytes::header(1, H, 0, 24).i32(-1), false, "Bad string table"},
        {"string count larger than the file", TdxBytes::header(1, H, 0, 24).i32(0x7fffffff), false,
         "Bad string table"},
        {"type count larger than the file", TdxBytes::header(1, H, 28, 24).i32(0).i32(1 << 28), true,
         "Bad type table"},
        {"negative type count", TdxBytes::header(1, H, 28, 24).i32(0).i32(-5), true, "Bad type table"},
    };
    for (auto& c : cases) {
        std::string e = errorOf([&] { makeReader(c.stored)->readData(c.bytes.buffer("broken.tdx")); });
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.what << ": " << e;
        EXPECT_NE(e.find("broken.tdx"), std::string::npos) << c.what << ": " << e;
    }

    auto r = makeReader();
    // The values 13 and -1 at 28 and 32 lie just outside the typecodes 0 to 12. They belong to no
    // table, so readData accepts them and the error comes with the read.
    auto b = TdxBytes::header(1, H, 0, 24).i32(0).i32(13).i32(-1);
    r->readData(b.buffer("codes.tdx"));
    std::string e = errorOf([&] { r->readTypecode(28); });
    EXPECT_NE(e.find("Typecode 13"), std::string::npos) << e;
    EXPECT_NE(e.find("codes.tdx"), std::string::npos) << e;
    EXPECT_NE(errorOf([&] { r->readTypecode(32); }).find("Typecode -1"), std::string::npos);
    // The same word read as a string index is refused too, with its own message.
    EXPECT_NE(errorOf([&] { r->readString(32); }).find("String index -1"), std::string::npos);
}

TEST(TdxReaderTest, WritingThroughAReaderRaises) {
    // No data is loaded, so the refusal depends on the reader alone and not on its bytes. Setters
    // such as TestRecord::setCount go through these same calls and therefore raise on a view over
    // a reader.
    auto r = makeReader();
    const std::string write = "Can't write on an TDX reader";
    EXPECT_EQ(errorOf([&] { r->writeInt(0, 1); }), write);
    EXPECT_EQ(errorOf([&] { r->writeBool(0, true); }), write);
    EXPECT_EQ(errorOf([&] { r->writeFloat(0, 1); }), write);
    EXPECT_EQ(errorOf([&] { r->writeString(0, "a"); }), write);
    EXPECT_EQ(errorOf([&] { r->writeTypecode(0, nullptr); }), write);
    EXPECT_EQ(errorOf([&] { r->allocate(4); }), "Can't allocate on an TDX reader");
    EXPECT_TRUE(r->isReader());
    EXPECT_FALSE(r->isWriter());
}

}  // namespace

}  // namespace tdx_reader_test
