/*
 * Fills a list reserved with allocateNew, front to back, one integer and one cursor step per call.
 */
#include "tdx/io/TdxIntList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxIntList::TdxIntList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::INTEGER.get()) {}

void TdxIntList::writeInt(std::int32_t value) {
    data->writeInt(elementAddress, value);
    advance();
}

}  // namespace tdx::io
