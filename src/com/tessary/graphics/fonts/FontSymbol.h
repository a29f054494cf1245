#pragma once
// One glyph of a bitmap font: where its picture sits against the pen and
// how far the pen moves on. Font pixels.

#include "runtime/Object.h"

#include <memory>

namespace com::tessary::graphics::fonts {

class FontSymbol : public rt::Object {
public:
    FontSymbol() = default;

    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    // The glyph's rectangle in the font's tile set.
    int tileID = 0;
};

using FontSymbolPtr = std::shared_ptr<FontSymbol>;

}  // namespace com::tessary::graphics::fonts
