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

    void setAddress(std::int32_t address) override { pointAt(address); }
    // setAddress without the virtual call, for getters that know the view.
    // A list of a known type that fits in the bytes is taken here; no list,
    // a writer, and anything to refuse go the long way.
    void pointAt(std::int32_t a) {
        address = a;
        if (a != 0 && data->isReader()) {
            std::int32_t n = data->readInt(a);
            std::int32_t code = data->readInt(addressAt(a, 4));
            core::TdxType* t = data->publishedType(code);
            if (t && n >= 0 && t->getSize() > 0 &&
                static_cast<std::int64_t>(n) * t->getSize() <= data->byteLength() - (static_cast<std::int64_t>(a) + 8))
                [[likely]] {
                _length = n;
                type = t;
                elementSize = t->getSize();
                elementAddress = addressAt(a, 8);
                return;
            }
        }
        pointSlowly(a);
    }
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

private:
    void pointSlowly(std::int32_t a);
};

}  // namespace tdx::io
