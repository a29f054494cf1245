#pragma once
// The key codes keyboard events carry, from the platform's key symbols.
// Keys outside the table get 0x40000000 | scancode: above 7000 and never
// equal to a table code, so they cannot pass for another key.

#include <cstdint>

namespace fw {

class KeyCodes {
public:
    inline static constexpr int BACK = 0x4000010E;
    inline static constexpr int UNMAPPED_BASE = 0x40000000;

    // `sym` is an SDL_Keycode, `scancode` an SDL_Scancode.
    static int fromSdl(std::int32_t sym, int scancode);
    // The character a key types, 0 for none; `shift` picks upper case.
    static int charCodeFromSdl(std::int32_t sym, bool shift);
};

}  // namespace fw
