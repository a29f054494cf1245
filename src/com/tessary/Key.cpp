/*
 * Translates between key names and numeric key codes. One table, built while the program's statics
 * are initialised, serves the way from name to code; the way back does not search it but works
 * from number ranges, a switch and finally the character itself. The two spellings differ, so a
 * shown name such as "PAGE UP" does not lead back to its code through keyFromName, which knows
 * "PAGE_UP".
 */
#include "com/tessary/Key.h"

#include "com/tessary/utils/TextCodes.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

#include <utility>

namespace com::tessary {

namespace {

// A prefix and a number, appended (GCC 12 misreads the operator+ form).
std::string numbered(const char* prefix, int number) {
    std::string name(prefix);
    name.append(std::to_string(number));
    return name;
}

// Digits, letters, numpad digits and function keys have consecutive codes and are filled by loops;
// the two tables hold the names that follow no such run.
rt::MapPtr makeNameMap() {
    auto map = rt::Map::make();
    auto add = [&map](const std::string& name, int code) { map->set(name, code); };
    for (int i = 0; i <= 9; ++i) add(numbered("NUMBER_", i), 48 + i);
    // The char is widened to int for the code, so "A" is stored as 65 and "Z" as 90.
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c), c);
    for (int i = 0; i <= 9; ++i) add(numbered("NUMPAD_", i), 96 + i);
    const std::pair<const char*, int> named[] = {
        {"NUMPAD_MULTIPLY", 106}, {"NUMPAD_ADD", 107},  {"NUMPAD_ENTER", 108}, {"NUMPAD_SUBTRACT", 109}, {"NUMPAD_DECIMAL", 110},
        {"NUMPAD_DIVIDE", 111},
    };
    for (const auto& [name, code] : named) add(name, code);
    // F1 is 111 + 1 = 112 and F15 is 126, the same range nameOfKey tests.
    for (int i = 1; i <= 15; ++i) add(numbered("F", i), 111 + i);
    const std::pair<const char*, int> rest[] = {
        {"BACKSPACE", 8},    {"TAB", 9},         {"ALTERNATE", 18},  {"ENTER", 13},      {"COMMAND", 15},    {"SHIFT", 16},
        {"CONTROL", 17},     {"BREAK", 19},      {"CAPS_LOCK", 20},  {"NUMPAD", 21},     {"ESCAPE", 27},     {"SPACE", 32},
        {"PAGE_UP", 33},     {"PAGE_DOWN", 34},  {"END", 35},        {"HOME", 36},       {"LEFT", 37},       {"RIGHT", 39},
        {"UP", 38},          {"DOWN", 40},       {"INSERT", 45},     {"DELETE", 46},     {"NUMLOCK", 144},   {"SEMICOLON", 186},
        {"EQUAL", 187},      {"COMMA", 188},     {"MINUS", 189},     {"PERIOD", 190},    {"SLASH", 191},     {"BACKQUOTE", 192},
        {"LEFTBRACKET", 219}, {"BACKSLASH", 220}, {"RIGHTBRACKET", 221}, {"QUOTE", 222},
    };
    for (const auto& [name, code] : rest) add(name, code);
    return map;
}

// Gives string literals, which nobody has to free, or nullptr for a code without an entry, which
// sends nameOfKey on to the character.
const char* fixedName(int code) {
    switch (code) {
        case 8: return "BACKSPACE";
        case 9: return "TAB";
        case 13: return "ENTER";
        case 16: return "SHIFT";
        case 17: return "CONTROL";
        case 20: return "CAPS LOCK";
        case 27: return "ESCAPE";
        case 32: return "SPACE";
        case 33: return "PAGE UP";
        case 34: return "PAGE DOWN";
        case 35: return "END";
        case 36: return "HOME";
        case 37: return "LEFT";
        case 38: return "UP";
        case 39: return "RIGHT";
        case 40: return "DOWN";
        case 45: return "INSERT";
        case 46: return "DELETE";
        case 106: return "NUMPAD MULTIPLY";
        case 107: return "NUMPAD ADD";
        case 108: return "NUMPAD ENTER";
        case 109: return "NUMPAD SUBTRACT";
        case 110: return "NUMPAD DECIMAL";
        case 111: return "NUMPAD DIVIDE";
        default: return nullptr;
    }
}

}  // namespace

rt::MapPtr Key::keyboardNameMap = makeNameMap();

int Key::keyFromName(const std::string& name) {
    if (!keyboardNameMap) return 0;
    const rt::Dynamic code = keyboardNameMap->get(name);
    // A missing name reads as null and becomes 0, a code no entry of the table uses.
    return code.isNull() ? 0 : code.toInt();
}

std::string Key::nameOfKey(int code) {
    // The ranges undo the sums of makeNameMap: 116 gives "F5" (116 - 111), and 99 gives "NUMPAD 3"
    // (99 - 96).
    if (code >= 112 && code <= 126) return numbered("F", code - 111);
    if (code >= 96 && code <= 105) return numbered("NUMPAD ", code - 96);
    if (const char* name = fixedName(code)) return name;
    return utils::TextCodes::fromCharCode(code);
}

namespace {
const bool registered = rt::ClassBuilder<Key>("com.tessary.Key")
                            .noConstructor()
                            .staticField<&Key::keyboardNameMap>("keyboardNameMap")
                            .staticMethod<&Key::keyFromName>("keyFromName")
                            .staticMethod<&Key::nameOfKey>("nameOfKey")
                            .done();
}  // namespace

}  // namespace com::tessary
