#pragma once
// A cursor over a stored list of booleans.

#include "tdx/io/TdxListBase.h"

#include <string>

namespace tdx::io {

class TdxBoolList : public TdxListBase {
public:
    explicit TdxBoolList(TdxIOPtr data);

    // The element at the cursor; the cursor moves on by the element size.
    bool readBool() {
        std::int32_t at = elementAddress;
        advance();
        return data->readBool(at);
    }
    void writeBool(bool value);
};

}  // namespace tdx::io
