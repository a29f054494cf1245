/*
 * Registers the glyph record with the runtime under its dotted class name, with its four integers
 * reachable by name; a static initialiser does this, so nothing here is called directly.
 */
#include "com/tessary/graphics/fonts/FontSymbol.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics::fonts {

namespace {
const bool registered = rt::ClassBuilder<FontSymbol>("com.tessary.graphics.fonts.FontSymbol")
                            .field<&FontSymbol::xoffset>("xoffset")
                            .field<&FontSymbol::yoffset>("yoffset")
                            .field<&FontSymbol::xadvance>("xadvance")
                            .field<&FontSymbol::tileID>("tileID")
                            .done();
}

}  // namespace com::tessary::graphics::fonts
