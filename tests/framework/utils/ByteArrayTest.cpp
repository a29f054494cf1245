/*
 * Checks a byte buffer that is read through a moving cursor as well as by absolute position.
 * Cursor reads advance on success and raise a script error when too few bytes remain, while access
 * by index tolerates positions outside the buffer. Each test builds its own buffer.
 */
#include "framework/utils/ByteArray.h"

#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

namespace byte_array_test {

namespace {

fw::ByteArray bytes(std::initializer_list<int> v, std::string source = "scene-1.scn") {
    std::vector<std::uint8_t> b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return fw::ByteArray(std::move(b), std::move(source));
}

TEST(ByteArrayTest, ReadsSignedBigEndianAndStopsAtTheEndNamingTheFile) {
    auto b = bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x07, 0x12});
    // 0xFFFFFFFE is -2 as a signed 32-bit value. The next pairs, 0x8000 and 0x0007, give -32768
    // and 7, which puts the cursor at 4 + 2 + 2 = 8 with one byte left.
    EXPECT_EQ(b.readInt(), -2);
    EXPECT_EQ(b.readShort(), -32768);
    EXPECT_EQ(b.readShort(), 7);
    EXPECT_EQ(b.position(), 8);
    try {
        b.readShort();
        FAIL() << "no end-of-file error";
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.message(), "End of file reading scene-1.scn");
    }
    EXPECT_EQ(b.position(), 8) << "a failed read leaves the cursor";
    EXPECT_EQ(b.readByte(), 0x12);
    EXPECT_THROW(b.readInt(), rt::ScriptError);
}

TEST(ByteArrayTest, TextRangesAreCheckedAgainstTheBuffer) {
    std::string text = "h\xC3\xA9llo";
    fw::ByteArray b(std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(b.getString(1, 2), "\xC3\xA9");
    EXPECT_EQ(b.getString(0, 6), text);
    EXPECT_EQ(b.getString(6, 0), "");
    // The text is 6 bytes long, since its accented letter takes two. Position 7 fails even with
    // length 0, and 1 + 2147483647 would overflow a 32-bit sum.
    for (auto [pos, len] : std::vector<std::pair<int, int>>{{0, 7}, {5, 2}, {-1, 1}, {2, -1}, {7, 0}, {1, 2147483647}}) {
        EXPECT_THROW(b.getString(pos, len), rt::ScriptError) << pos << "+" << len;
    }
}

TEST(ByteArrayTest, IndexAccessOutsideReadsZeroAndWriteByteGrows) {
    auto b = bytes({1, 2});
    EXPECT_EQ(b.get(1), 2);
    EXPECT_EQ(b.get(2), 0);
    EXPECT_EQ(b.get(-1), 0);
    b.set(5, 9);
    EXPECT_EQ(b.length(), 2);
    b.setPosition(2);
    // Only the low eight bits are kept, so 0x1FF is stored as 0xFF.
    b.writeByte(0x1FF);
    EXPECT_EQ(b.length(), 3);
    EXPECT_EQ(b.get(2), 0xFF);
    b.setPosition(0);
    b.writeByte(7);
    EXPECT_EQ(b.length(), 3);
    EXPECT_EQ(b.get(0), 7);
}

}  // namespace

}  // namespace byte_array_test
