#pragma once
// A cursor over a stored list of texts (string-table indices in the file).

#include "tdx/io/TdxListBase.h"

#include <string>

namespace tdx::io {

class TdxStringList : public TdxListBase {
public:
    explicit TdxStringList(TdxIOPtr data);

    // The element at the cursor; the cursor moves on by the element size.
    const std::string& readString() {
        std::int32_t at = elementAddress;
        advance();
        return data->readString(at);
    }
    void writeString(const std::string& value);
};

}  // namespace tdx::io
