/*
 * Translates SDL key symbols into the numeric codes and characters that keyboard events carry.
 * Both functions are stateless: contiguous symbol ranges are mapped by arithmetic, then single
 * keys by lookup. The two results are independent, so a key can have a code and still yield
 * character 0.
 */
#include "framework/input/KeyCodes.h"

#include <SDL.h>

namespace fw {

int KeyCodes::fromSdl(std::int32_t sym, int scancode) {
    // SDL letter symbols are the lower-case ASCII values, so 'c' gives 65 + 2 = 67, the code of
    // upper-case C, whatever the shift state.
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    // SDL numbers F13 apart from F12, so one range from F1 to F15 would not work.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return 124 + (sym - SDLK_F13);
    switch (sym) {
    case SDLK_KP_0: return 96;
    case SDLK_KP_1: return 97;
    case SDLK_KP_2: return 98;
    case SDLK_KP_3: return 99;
    case SDLK_KP_4: return 100;
    case SDLK_KP_5: return 101;
    case SDLK_KP_6: return 102;
    case SDLK_KP_7: return 103;
    case SDLK_KP_8: return 104;
    case SDLK_KP_9: return 105;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_ENTER: return 108;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    // Left and right modifiers share a code, so listeners cannot tell them apart.
    case SDLK_LGUI:
    case SDLK_RGUI: return 15;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    case SDLK_AC_BACK: return BACK;
    // Scancode 0x47 gives 0x40000047; the mask keeps the scancode clear of the base bit.
    default: return UNMAPPED_BASE | (scancode & 0xFFFF);
    }
}

int KeyCodes::charCodeFromSdl(std::int32_t sym, bool shift) {
    if (sym >= SDLK_a && sym <= SDLK_z) return shift ? 'A' + (sym - SDLK_a) : sym;
    // SDL orders the keypad 1 to 9 and then 0, so 0 needs its own test.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
    if (sym == SDLK_KP_0) return '0';
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return 13;
    if (sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_ESCAPE) return sym;
    // Shift changes letters alone: '1' stays '1'. Delete is 127 and falls outside, giving 0.
    if (sym >= 32 && sym < 127) return sym;
    return 0;
}

}  // namespace fw
