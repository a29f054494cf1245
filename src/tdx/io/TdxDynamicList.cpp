/*
 * Steps through 8-byte dynamic slots, leaving the decoding and encoding to TdxDynamicHelper.
 */
#include "tdx/io/TdxDynamicList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxDynamicList::TdxDynamicList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::DYNAMIC.get()) {}

rt::Dynamic TdxDynamicList::readObject() {
    std::int32_t at = elementAddress;
    // Moving on first leaves the cursor past the slot even if decoding raises.
    advance();
    return TdxDynamicHelper::readDynamic(data, at);
}

rt::Dynamic TdxDynamicList::readObjectUsingPool(TdxDynamicHelper::Pool& pool) {
    std::int32_t at = elementAddress;
    advance();
    return TdxDynamicHelper::readDynamicUsingPool(data, at, pool);
}

void TdxDynamicList::writeObject(const rt::Dynamic& value) {
    // A value that can't be written raises here, with the cursor still on its slot.
    TdxDynamicHelper::writeDynamic(*data, elementAddress, value);
    advance();
}

}  // namespace tdx::io
