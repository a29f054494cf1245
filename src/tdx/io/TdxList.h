#pragma once
// A list of records walked with one element view that moves from record
// to record.

#include "tdx/io/TdxListBase.h"

namespace tdx::io {

class TdxList : public TdxListBase {
public:
    TdxList(TdxIOPtr data, core::TdxType* type, core::TdxObjectPtr obj);

    // The element view moved to the cursor: the same object every call.
    const core::TdxObjectPtr& getNextObject() {
        obj->moveTo(elementAddress);
        advance();
        return obj;
    }
    template <class T>
    T& next() {
        return static_cast<T&>(*getNextObject());
    }

    core::TdxObjectPtr obj;
};

}  // namespace tdx::io
