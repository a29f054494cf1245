#pragma once
// The built-in pixel font, drawn from a glyph table kept in the program, so
// a label has a font even when the content supplies none. Stored as
// "default" in the bitmap font store.

#include <string>

namespace com::tessary::graphics::fonts {

class DefaultFontGenerator {
public:
    DefaultFontGenerator() = delete;

    // Entries back to back: the character, its width and height as one
    // digit each, then width * height pixels row by row, "1" for ink.
    static std::string fontData;

    // Draws the table into a glyph sheet, loads it into a new font and
    // stores that under "default", replacing an earlier one.
    static void generateAndStoreDefaultFont();
};

}  // namespace com::tessary::graphics::fonts
