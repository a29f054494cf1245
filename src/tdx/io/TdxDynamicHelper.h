#pragma once
// Decoding (and, on a writer, encoding) of the 8-byte dynamic values:
// a typecode followed by a payload.

#include "runtime/Dynamic.h"
#include "tdx/core/TdxObject.h"

#include <unordered_map>

namespace tdx::core {
class TdxType;
}

namespace tdx::io {

class TdxDynamicHelper {
public:
    // One reused view per record type, owned by whoever keeps the pool.
    using Pool = std::unordered_map<const core::TdxType*, core::TdxObjectPtr>;

    // A boolean, integer, float or text; a new list view (null for no list);
    // or a new record view at the stored address.
    static rt::Dynamic readDynamic(const TdxIOPtr& reader, std::int32_t address);
    // As readDynamic, but record views come from the pool.
    static rt::Dynamic readDynamicUsingPool(const TdxIOPtr& reader, std::int32_t address, Pool& pool);
    static Pool createObjectPool() { return {}; }
    // Null is written as "no list", which reads back as null.
    static void writeDynamic(TdxIO& writer, std::int32_t address, const rt::Dynamic& value);

private:
    static rt::Dynamic read(const TdxIOPtr& reader, std::int32_t address, Pool* pool);
};

}  // namespace tdx::io
