/*
 * Checks how SDL key symbols turn into numeric key codes and character codes. Both key code tests
 * go through one helper, which adds the scancode SDL gives for the symbol. The first pins a fixed
 * table. The second makes sure that keys outside the table land above 7000, where they cannot be
 * mistaken for one of its small codes. Character codes are checked separately, with shift passed
 * in as a flag.
 */
#include "framework/input/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <set>

namespace key_codes_test {

namespace {

int code(SDL_Keycode sym) {
    return fw::KeyCodes::fromSdl(sym, SDL_GetScancodeFromKey(sym));
}

TEST(KeyCodesTest, TableFromSdlKeySymbols) {
    struct Row {
        SDL_Keycode sym;
        int code;
    };
    const std::vector<Row> table = {
        {SDLK_a, 65}, {SDLK_z, 90}, {SDLK_m, 77}, {SDLK_0, 48}, {SDLK_9, 57}, {SDLK_KP_0, 96}, {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_ENTER, 108}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111}, {SDLK_F1, 112}, {SDLK_F12, 123}, {SDLK_F13, 124}, {SDLK_F15, 126}, {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_LGUI, 15}, {SDLK_RGUI, 15}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17}, {SDLK_LALT, 18}, {SDLK_RALT, 18}, {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20},
        {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_END, 35}, {SDLK_HOME, 36},
        {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39}, {SDLK_DOWN, 40}, {SDLK_INSERT, 45}, {SDLK_DELETE, 46},
        {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190}, {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
        {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222}, {SDLK_AC_BACK, 0x4000010E},
    };
    for (const Row& r : table) EXPECT_EQ(code(r.sym), r.code) << SDL_GetKeyName(r.sym);
}

TEST(KeyCodesTest, OtherKeysNeverPassForATableKey) {
    std::set<int> tableCodes;
    for (int c = 0; c < 256; ++c) tableCodes.insert(c);
    // '#' and '$' are 35 and 36 in ASCII, which are the table's codes for End and Home, so handing
    // such symbols through unchanged would collide.
    for (SDL_Keycode sym : {SDLK_EXCLAIM, SDLK_HASH, SDLK_DOLLAR, SDLK_PRINTSCREEN, SDLK_SCROLLLOCK, SDLK_MENU, SDLK_F16,
                            SDLK_VOLUMEUP, SDLK_KP_EQUALS, SDLK_APPLICATION}) {
        int c = code(sym);
        EXPECT_GT(c, 7000) << SDL_GetKeyName(sym);
        EXPECT_EQ(tableCodes.count(c), 0u);
        // The table's code for SDLK_AC_BACK is itself above 7000 and not in the set, so the two
        // checks above would miss a clash with it.
        EXPECT_NE(c, 0x4000010E);
    }
    EXPECT_NE(code(SDLK_EXCLAIM), 33) << "a raw '!' would read as PAGE_UP";
}

TEST(KeyCodesTest, CharCodesFollowShiftForLetters) {
    EXPECT_EQ(fw::KeyCodes::charCodeFromSdl(SDLK_a, false), 'a');
    EXPECT_EQ(fw::KeyCodes::charCodeFromSdl(SDLK_a, true), 'A');
    EXPECT_EQ(fw::KeyCodes::charCodeFromSdl(SDLK_5, false), '5');
    // A key that types no character gives 0.
    EXPECT_EQ(fw::KeyCodes::charCodeFromSdl(SDLK_LEFT, false), 0);
}

}  // namespace

}  // namespace key_codes_test
