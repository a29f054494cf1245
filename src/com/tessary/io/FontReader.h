#pragma once
// Font records to fonts; a font's glyphs come from its own files.

#include "com/tessary/io/AbstractReader.h"

namespace com::tessary::io {

class FontReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;
};

}  // namespace com::tessary::io
