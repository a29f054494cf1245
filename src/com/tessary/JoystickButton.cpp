/*
 * Parses gamepad input ids into short integer arrays and reads them back by position. fromID takes
 * the device from the text before the comma, then picks axis, hat or button by searching the whole
 * text, and the helpers above it extract the number or direction word. The result keeps both the
 * text, which equals compares, and the array, which part reads. Static initialization registers
 * the class for access by name.
 */
#include "com/tessary/JoystickButton.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace com::tessary {

namespace {

// The decimal integer at the start of `text` after blanks; 0 when there is
// none. Beyond the 32-bit range it clamps.
int leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // 2147483648, the magnitude of the smallest int. Clamping at each digit keeps `value` from
    // overflowing; a positive result is then capped one lower.
    constexpr long long LIMIT = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(LIMIT, value * 10 + (text[i] - '0'));
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min(value, LIMIT - 1));
}

// The text after the last blank, or all of it without one.
std::string_view afterLastBlank(std::string_view id) {
    // "0, -axis 1" gives "1"; a trailing blank gives an empty text, which leadingNumber reads as
    // 0.
    const std::size_t blank = id.rfind(' ');
    return blank == std::string_view::npos ? id : id.substr(blank + 1);
}

// The second word between single blanks ("0, up hat" gives "up").
std::string_view secondWord(std::string_view id) {
    const std::size_t first = id.find(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t end = id.find(' ', first + 1);
    return id.substr(first + 1, end == std::string_view::npos ? std::string_view::npos : end - first - 1);
}

}  // namespace

JoystickButton::JoystickButton() : a(rt::Array::make()) {}

JoystickButtonPtr JoystickButton::fromID(const std::string& id) {
    auto button = std::make_shared<JoystickButton>();
    button->id = id;
    const std::string_view text = id;
    // Without a comma, find returns npos and the whole text is used.
    const int device = leadingNumber(text.substr(0, text.find(',')));
    if (const std::size_t axis = text.find("axis"); axis != std::string_view::npos) {
        // Only a '+' directly before "axis" gives 1, so "0, axis 1" counts as -1.
        const int direction = axis > 0 && text[axis - 1] == '+' ? 1 : -1;
        button->a = rt::Array::of({device, AXIS, leadingNumber(afterLastBlank(text)), direction});
    } else if (text.find("hat") != std::string_view::npos) {
        const std::string_view word = secondWord(text);
        // An unknown word leaves both at 0.
        int hatAxis = 0, direction = 0;
        if (word == "up") {
            hatAxis = 1, direction = -1;
        } else if (word == "down") {
            hatAxis = 1, direction = 1;
        } else if (word == "left") {
            direction = -1;
        } else if (word == "right") {
            direction = 1;
        }
        button->a = rt::Array::of({device, HAT, hatAxis, direction});
    } else {
        // "0, 7" becomes [0, 2, 7], with no direction element.
        button->a = rt::Array::of({device, BUTTON, leadingNumber(afterLastBlank(text))});
    }
    return button;
}

// "0, 7" and "0, 07" parse to the same array yet are unequal here.
bool JoystickButton::equals(const JoystickButtonPtr& other) const { return other && other->id == id; }

int JoystickButton::part(int index) const {
    if (!a) return 0;
    const rt::Dynamic value = a->get(index);
    return value.isInt() ? value.intValue() : value.toInt();
}

namespace {

const bool registered = rt::ClassBuilder<JoystickButton>("com.tessary.JoystickButton")
                            .field<&JoystickButton::id>("id")
                            .field<&JoystickButton::a>("a")
                            .staticMethod<&JoystickButton::fromID>("fromID")
                            .method<&JoystickButton::equals>("equals")
                            .done();

}  // namespace

}  // namespace com::tessary
