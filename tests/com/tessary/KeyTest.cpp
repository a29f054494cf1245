/*
 * Checks the lookups from key name to code and from code to readable name, both directly and
 * through the class registry. Names are looked up in a shared static map, exact in case and
 * spacing, and an unknown name gives 0. The last test swaps that shared map, so it has to put the
 * first one back for the tests that follow.
 */
#include "com/tessary/Key.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

namespace key_test {

using com::tessary::Key;

TEST(Key, NamesGiveTheirCodesExactly) {
    const std::pair<const char*, int> cases[] = {
        {"LEFT", 37},  {"NUMPAD_ENTER", 108}, {"ENTER", 13}, {"A", 65},         {"Z", 90},       {"NUMBER_0", 48}, {"NUMPAD_9", 105},
        {"F15", 126},  {"RIGHT", 39},         {"UP", 38},    {"CAPS_LOCK", 20}, {"NUMPAD", 21},  {"QUOTE", 222},   {"left", 0},
        {"CAPS LOCK", 0}, {"", 0},            {" LEFT", 0},  {"NUMPAD_", 0},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(Key::keyFromName(name), code) << name;
    EXPECT_EQ(Key::keyboardNameMap->size(), 101);
}

TEST(Key, ReadableNamesByRule) {
    // A code without a name of its own comes back as its character in UTF-8: 186 becomes the two
    // bytes C2 BA. Negative codes and those beyond Unicode, such as 0x4000004F, give an empty
    // text.
    const std::pair<int, std::string> cases[] = {
        {20, "CAPS LOCK"},        {112, "F1"},        {122, "F11"},         {126, "F15"}, {96, "NUMPAD 0"},   {105, "NUMPAD 9"},
        {106, "NUMPAD MULTIPLY"}, {111, "NUMPAD DIVIDE"}, {33, "PAGE UP"},  {65, "A"},    {48, "0"},          {127, std::string(1, '\x7F')},
        {18, std::string(1, '\x12')}, {186, "\xC2\xBA"}, {0x4000004F, ""},  {-1, ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(Key::nameOfKey(code), name) << code;
}

TEST(Key, ReachableByName) {
    const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass("com.tessary.Key");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getStaticFunction("keyFromName")->call({"SPACE"}).toInt(), 32);
    EXPECT_EQ(info->getStaticFunction("nameOfKey")->call({34}).toString(), "PAGE DOWN");
    auto saved = Key::keyboardNameMap;
    auto replaced = rt::Map::make();
    replaced->set("JUMP", 32);
    EXPECT_TRUE(info->setStatic("keyboardNameMap", replaced));
    EXPECT_EQ(Key::keyFromName("JUMP"), 32);
    Key::keyboardNameMap = saved;
}

}  // namespace key_test
