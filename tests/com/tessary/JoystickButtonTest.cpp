// Gamepad input ids in parsed form.
#include "com/tessary/JoystickButton.h"

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

namespace joystick_button_test {

using com::tessary::JoystickButton;

namespace {

// Reads through part() instead of copying the array, so the accessor is tested along with the
// parser.
std::vector<int> parts(const JoystickButton& b) {
    std::vector<int> out;
    for (int i = 0; i < b.a->length(); ++i) out.push_back(b.part(i));
    return out;
}

TEST(JoystickButton, IdsParseIntoDeviceKindNumberAndDirection) {
    // The first number is the device and the second the kind: 0 axis, 1 hat, 2 button. A button
    // ends with its number; the others add a direction. "0, -axis 1" gives device 0, kind 0, axis
    // 1, direction -1. For a hat the third number is 0 for left and right and 1 for up and down,
    // so "0, up hat" ends in 1, -1.
    const struct {
        const char* id;
        std::vector<int> a;
    } cases[] = {
        {"0, 7", {0, 2, 7}},
        {"3, 12", {3, 2, 12}},
        {"0, -axis 1", {0, 0, 1, -1}},
        {"0, +axis 0", {0, 0, 0, 1}},
        {"1, +axis 3", {1, 0, 3, 1}},
        {"0, up hat", {0, 1, 1, -1}},
        {"0, down hat", {0, 1, 1, 1}},
        {"0, left hat", {0, 1, 0, -1}},
        {"0, right hat", {0, 1, 0, 1}},
        // A direction word that is none of the four, or none at all.
        {"2, sideways hat", {2, 1, 0, 0}},
        {"2,hat", {2, 1, 0, 0}},
        // Text without a number reads 0; numbers past 32 bits clamp.
        {"", {0, 2, 0}},
        {"pad, start", {0, 2, 0}},
        {"3, 99999999999", {3, 2, 2147483647}},
    };
    for (const auto& c : cases) {
        const auto b = JoystickButton::fromID(c.id);
        // The id keeps the text as given, even where a number in it was clamped.
        EXPECT_EQ(b->id, c.id);
        EXPECT_EQ(parts(*b), c.a) << c.id;
    }
}

TEST(JoystickButton, EqualsComparesTheIdTextsAndByNameReachesTheFields) {
    EXPECT_TRUE(JoystickButton::fromID("0, 7")->equals(JoystickButton::fromID("0, 7")));
    EXPECT_FALSE(JoystickButton::fromID("0, 7")->equals(JoystickButton::fromID("0,  7")));
    EXPECT_FALSE(JoystickButton::fromID("0, 7")->equals(nullptr));

    auto& registry = rt::ClassRegistry::instance();
    std::vector<rt::Dynamic> none;
    // An instance made by name with no arguments has an empty array, unlike fromID(""), which
    // gives 0, 2, 0.
    auto b = std::dynamic_pointer_cast<JoystickButton>(registry.createInstance("com.tessary.JoystickButton", none));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getFieldByName("id").toString(), "");
    EXPECT_EQ(b->getFieldByName("a").asArray()->length(), 0);
    // Only the id is written here, and that is enough for equals to match a parsed instance.
    b->setFieldByName("id", "0, 1");
    const rt::Dynamic parsed = registry.resolveClass("com.tessary.JoystickButton")->getStaticFunction("fromID")->call({"0, 1"});
    auto equals = b->getFieldByName("equals").asFunction();
    ASSERT_NE(equals, nullptr);
    EXPECT_TRUE(equals->call({parsed}).toBool());
}

}  // namespace

}  // namespace joystick_button_test
