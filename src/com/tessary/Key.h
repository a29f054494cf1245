#pragma once
// Key names of the configuration ("LEFT", "A", "NUMPAD_3") and the key codes
// the keyboard events carry, both ways: codes from configured names, and
// readable names to show a binding to the player.

#include "runtime/Dynamic.h"

#include <string>

namespace com::tessary {

class Key {
public:
    Key() = delete;

    // Key name -> key code; filled once at start and kept for the run.
    static rt::MapPtr keyboardNameMap;

    // 0 for a name the map lacks (names match exactly).
    static int keyFromName(const std::string& name);
    // Blanks instead of underscores; keys without a fixed name give their
    // character ("" for a code that is no character).
    static std::string nameOfKey(int code);
};

}  // namespace com::tessary
