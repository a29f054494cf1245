#pragma once
// A cursor over a stored list of floats (single precision in the file).

#include "tdx/io/TdxListBase.h"

#include <string>

namespace tdx::io {

class TdxFloatList : public TdxListBase {
public:
    explicit TdxFloatList(TdxIOPtr data);

    // The element at the cursor; the cursor moves on by the element size.
    double readFloat();
    void writeFloat(double value);
};

}  // namespace tdx::io
