#pragma once
// Background records to image backgrounds, or scrolling ones when either velocity is not 0.

#include "com/tessary/io/AbstractReader.h"

namespace com::tessary::io {

class BackgroundReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;
};

}  // namespace com::tessary::io
