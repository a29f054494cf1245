#pragma once
// A view on a stored list [length][element typecode][elements] that acts
// as a forward cursor over the elements. Pointing it at a list (again)
// rewinds the cursor; the element type stored in the list is the one used.

#include "tdx/core/TdxObject.h"
#include "tdx/core/TdxType.h"

namespace tdx::io {

class TdxListBase : public core::TdxObject {
public:
    TdxListBase(TdxIOPtr data, core::TdxType* type);

    void setAddress(std::int32_t address) override;
    std::int32_t length() const { return _length; }
    // Writer side: reserves a list of count elements and returns its address.
    std::int32_t allocateNew(std::int32_t count);

    // The cursor state, open to callers that walk a list by hand.
    core::TdxType* type = nullptr;
    std::int32_t elementAddress = 0;
    std::int32_t elementSize = 0;
    std::int32_t _length = 0;

protected:
    void advance() { elementAddress = addressAt(elementAddress, elementSize); }
};

}  // namespace tdx::io
