#pragma once
// A cursor over a stored list of integers.

#include "tdx/io/TdxListBase.h"

#include <string>

namespace tdx::io {

class TdxIntList : public TdxListBase {
public:
    explicit TdxIntList(TdxIOPtr data);

    // The element at the cursor; the cursor moves on by the element size.
    std::int32_t readInt() {
        std::int32_t at = elementAddress;
        advance();
        return data->readInt(at);
    }
    void writeInt(std::int32_t value);
};

}  // namespace tdx::io
