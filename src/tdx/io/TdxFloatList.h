#pragma once
// A cursor over a stored list of floats (single precision in the file).

#include "tdx/io/TdxListBase.h"

#include <string>

namespace tdx::io {

class TdxFloatList : public TdxListBase {
public:
    explicit TdxFloatList(TdxIOPtr data);

    // The element at the cursor; the cursor moves on by the element size.
    double readFloat() {
        std::int32_t at = elementAddress;
        advance();
        return data->readFloat(at);
    }
    void writeFloat(double value);
};

}  // namespace tdx::io
