/*
 * Builds a Font from a font record's ID, atlas ID and name; read casts unchecked, so accepts must
 * have matched the type first.
 */
#include "com/tessary/io/FontReader.h"

#include "com/tessary/io/tdx/TdxFont.h"
#include "com/tessary/models/Font.h"

namespace com::tessary::io {

using tdx::TdxFont;

bool FontReader::accepts(const std::string& typeName) const { return typeName == TdxFont::TDX_FONT->getName(); }

models::ResourcePtr FontReader::read(::tdx::core::TdxObject& view) {
    auto& v = static_cast<TdxFont&>(view);
    return std::make_shared<models::Font>(v.getId(), v.getAtlasID(), v.getName(), false);
}

}  // namespace com::tessary::io
