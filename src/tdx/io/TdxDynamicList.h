#pragma once
// A cursor over a stored list of dynamic values.

#include "runtime/Dynamic.h"
#include "tdx/io/TdxDynamicHelper.h"
#include "tdx/io/TdxListBase.h"

namespace tdx::io {

class TdxDynamicList : public TdxListBase {
public:
    explicit TdxDynamicList(TdxIOPtr data);

    // The value at the cursor, decoded; the cursor moves on.
    rt::Dynamic readObject();
    rt::Dynamic readObjectUsingPool(TdxDynamicHelper::Pool& pool);
    void writeObject(const rt::Dynamic& value);
};

}  // namespace tdx::io
