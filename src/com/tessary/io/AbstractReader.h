#pragma once
// Turns one resource record into the engine model of that resource.

#include "com/tessary/models/Resource.h"

#include <string>

namespace tdx::core {
class TdxObject;
}

namespace com::tessary::io {

class AbstractReader {
public:
    virtual ~AbstractReader() = default;
    // True when this reader reads records of the type of that name.
    virtual bool accepts(const std::string& typeName) const = 0;
    // Copies everything it keeps out of the view, which moves on afterwards.
    virtual models::ResourcePtr read(::tdx::core::TdxObject& view) = 0;
};

}  // namespace com::tessary::io
