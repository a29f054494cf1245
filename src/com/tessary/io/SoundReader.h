#pragma once
// Sound records to sounds.

#include "com/tessary/io/AbstractReader.h"

namespace com::tessary::io {

class SoundReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;
};

}  // namespace com::tessary::io
