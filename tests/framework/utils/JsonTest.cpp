/*
 * Checks that JSON text parses into records, arrays and plain values, and that writing a parsed
 * value gives the same text back. The tests fix what scripts can observe: field order, which
 * numbers become ints, and that malformed text raises a script error.
 */
#include "framework/utils/Json.h"

#include "runtime/Array.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

namespace json_test {

namespace {

TEST(JsonTest, ObjectsKeepFileOrderAndTheLaterDuplicateWins) {
    auto v = fw::Json::parse(R"({"b": 1, "a": {"z": true, "y": null}, "b": "two", "c": [1, 2.5, "x"]})");
    auto rec = v.as<rt::Record>();
    ASSERT_NE(rec, nullptr);
    // "b" occurs twice: it keeps its first place in the order but takes the later value, "two".
    EXPECT_EQ(rec->fields(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(rec->field("b").toString(), "two");
    auto inner = rec->field("a").as<rt::Record>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->fields(), (std::vector<std::string>{"z", "y"}));
    EXPECT_TRUE(inner->field("y").isNull());
    // A field holding null is still present, which reading its value alone cannot show.
    EXPECT_TRUE(inner->hasField("y"));
    auto list = rec->field("c").asArray();
    ASSERT_EQ(list->length(), 3);
    EXPECT_TRUE(list->get(0).isInt());
    EXPECT_TRUE(list->get(1).isFloat());
}

TEST(JsonTest, IntegerLiteralsInRangeAreIntOthersFloat) {
    struct Case {
        const char* text;
        bool isInt;
        double value;
    };
    // An int needs both an integer spelling and a value that fits 32 bits. So 2147483648 becomes a
    // float for its size, and 3.0 and 1e2 for their spelling.
    for (const Case& c : std::vector<Case>{{"3", true, 3},
                                          {"-2147483648", true, -2147483648.0},
                                          {"2147483647", true, 2147483647},
                                          {"2147483648", false, 2147483648.0},
                                          {"-2147483649", false, -2147483649.0},
                                          {"3.0", false, 3},
                                          {"1e2", false, 100},
                                          {"-0.5", false, -0.5}}) {
        auto v = fw::Json::parse(c.text);
        EXPECT_EQ(v.isInt(), c.isInt) << c.text;
        EXPECT_EQ(v.toFloat(), c.value) << c.text;
    }
}

TEST(JsonTest, InvalidTextRaisesATextError) {
    // Besides cut-off and malformed text this covers a trailing comma and, in the last case, extra
    // text after a complete value.
    for (const char* text : {"", "{", "{\"a\" 1}", "[1,]", "nul", "{} x"}) {
        EXPECT_THROW(fw::Json::parse(text), rt::ScriptError) << '"' << text << '"';
    }
}

TEST(JsonTest, StringifyKeepsOrderAndNumberKinds) {
    auto v = fw::Json::parse(R"({"z":1,"a":[3.0,true,null,"t"]})");
    // 3.0 keeps its fraction so that reading the text again gives a float, not an int.
    EXPECT_EQ(fw::Json::stringify(v), R"({"z":1,"a":[3.0,true,null,"t"]})");
}

}  // namespace

}  // namespace json_test
