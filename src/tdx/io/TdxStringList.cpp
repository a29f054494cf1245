/*
 * Fills a list reserved with allocateNew, front to back, one text and one cursor step per call.
 */
#include "tdx/io/TdxStringList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxStringList::TdxStringList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::STRING.get()) {}

void TdxStringList::writeString(const std::string& value) {
    data->writeString(elementAddress, value);
    advance();
}

}  // namespace tdx::io
