/*
 * Checks the static helpers of ScriptValues: random ranges, string order, characters from codes,
 * loose conversions, Base64 and hex escapes. Most tests loop over a table of inputs and expected
 * results, so a new case is a new row. Text outside ASCII is spelled as UTF-8 bytes, which makes
 * the expected results independent of the encoding of the source.
 */
#include "com/tessary/behavior/ScriptValues.h"

#include "framework/system/Random.h"
#include "framework/utils/ByteArray.h"
#include "runtime/Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace script_values_test {

using com::tessary::behavior::ScriptValues;
using rt::Dynamic;

namespace {

std::shared_ptr<fw::ByteArray> bytesOf(const std::string& text) {
    return std::make_shared<fw::ByteArray>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(ScriptValues, RandomNumbersStayInTheirBounds) {
    // The fixed seed repeats the same draws on every run, so the later check that 400 draws hit
    // all five values cannot fail by chance.
    fw::Random::seed(7);
    std::set<int> ints;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(ScriptValues::randomInt(3, 3), 3);
        ints.insert(ScriptValues::randomInt(-2, 2));
        const int swapped = ScriptValues::randomInt(5, 2);
        EXPECT_TRUE(swapped >= 2 && swapped <= 5) << swapped;
        const double f = ScriptValues::randomFloatBetween(5, 1);
        EXPECT_TRUE(f >= 1 && f < 5) << f;
        const double r = ScriptValues::randomFloat();
        EXPECT_TRUE(r >= 0 && r < 1) << r;
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    // The full int range holds 2^32 values, one more than 32 unsigned bits can count.
    const int wide = ScriptValues::randomInt(-2147483647 - 1, 2147483647);
    EXPECT_TRUE(wide >= -2147483647 - 1) << "no overflow of the span";
}

TEST(ScriptValues, TextOrderIsByteWise) {
    struct Case {
        const char* one;
        const char* two;
        // 0 asks whether one sorts after two, -1 whether it sorts before; equal texts give false
        // either way.
        int whichWay;
        bool result;
    };
    // Bytes compare as unsigned: 0xC3 sorts after "z" (0x7A), though as a signed char it would be
    // negative and sort first.
    const Case cases[] = {
        {"a", "a", 0, false}, {"b", "a", 0, true},  {"a", "b", -1, true},   {"a", "b", 1, false},   {"a", "a", -1, false},
        {"ab", "a", 0, true}, {"a", "ab", -1, true}, {"Z", "a", -1, true},  {"\xC3\xA9", "z", 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptValues::strCompare(c.one, c.two, c.whichWay), c.result) << c.one << " " << c.two << " " << c.whichWay;
}

TEST(ScriptValues, CharactersOfPrintableCodesOnly) {
    // Codes below 32, from 127 to 159 and above 0x10FFFF give an empty string. 0x4000004F would
    // pass for "O" if only its low byte were kept.
    const std::pair<int, std::string> cases[] = {{31, ""},  {32, " "},          {65, "A"},          {126, "~"},         {127, ""},
                                                 {159, ""}, {160, "\xC2\xA0"},  {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"},
                                                 {0x110000, ""}, {0x4000004F, ""}, {-5, ""}};
    for (const auto& [code, text] : cases) EXPECT_EQ(ScriptValues::charFromCharCode(code), text) << code;
}

TEST(ScriptValues, TruthAndNumbersOfDynamicValues) {
    EXPECT_TRUE(ScriptValues::asBoolean(true));
    EXPECT_TRUE(ScriptValues::asBoolean("true"));
    EXPECT_FALSE(ScriptValues::asBoolean("True"));
    EXPECT_FALSE(ScriptValues::asBoolean(false));
    EXPECT_FALSE(ScriptValues::asBoolean(1));
    EXPECT_FALSE(ScriptValues::asBoolean(Dynamic()));
    EXPECT_FALSE(ScriptValues::asBoolean(rt::Array::of({true})));

    EXPECT_DOUBLE_EQ(ScriptValues::asNumber("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(ScriptValues::asNumber("3px"), 3);
    EXPECT_DOUBLE_EQ(ScriptValues::asNumber(true), 1);
    EXPECT_DOUBLE_EQ(ScriptValues::asNumber(false), 0);
    EXPECT_DOUBLE_EQ(ScriptValues::asNumber(Dynamic()), 0);
    EXPECT_DOUBLE_EQ(ScriptValues::asNumber(7), 7);
    EXPECT_TRUE(std::isnan(ScriptValues::asNumber("px")));
}

TEST(ScriptValues, Base64BothWays) {
    // "a" is 0x61: its top six bits are 24, "Y", the other two padded with zeros are 16, "Q", and
    // "==" fills the group. The last row passes its length because the zero byte would otherwise
    // end the text.
    const std::pair<std::string, std::string> cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"abcd", "YWJjZA=="},
                                                         {std::string("\xFF\x00\x10", 3), "/wAQ"}};
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(ScriptValues::toBase64(bytesOf(text)), encoded) << encoded;
        EXPECT_EQ(ScriptValues::fromBase64(encoded)->toText(), text) << encoded;
    }
    EXPECT_EQ(ScriptValues::toBase64(nullptr), "");
    EXPECT_EQ(ScriptValues::fromBase64("YW\nJj")->toText(), "abc") << "characters outside the alphabet are skipped";
}

TEST(ScriptValues, NonAsciiBecomesHexEscapes) {
    // Literals are split before "5" and "b" because a hex escape would swallow those digits. In
    // the cut-off rows 0xE2 gives 2 and 0x82 gives 2, and 2 * 64 + 2 is 0x82.
    const std::pair<std::string, std::string> cases[] = {
        {"Level 1: go!", "Level 1: go!"},
        {"caf\xC3\xA9", "caf~x00E9"},
        {"\xE2\x82\xAC" "5", "~x20AC5"},
        {"\xC3\xA9\xC3\xA0", "~x00E9~x00E0"},
        {"\xF0\x9F\x98\x80", "~x1F600"},
        {"a\xE2\x82", "a~x0082"},    // cut off at the end: the bytes there are
        {"\xE2\x82" "b", "~x0082b"},  // cut off by ASCII
        {"\x80", "~x0000"},
        {"\xFF", "~x003F"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(ScriptValues::convertToPseudoUnicode(text), escaped) << escaped;
}

}  // namespace

}  // namespace script_values_test
