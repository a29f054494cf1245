#pragma once
// Actor type records to actor types with their body definition and behaviours.

#include "com/tessary/io/AbstractReader.h"

namespace com::tessary::io {

class ActorTypeReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    models::ResourcePtr read(::tdx::core::TdxObject& view) override;
};

}  // namespace com::tessary::io
