/*
 * Ties the list cursor to the float type; a write stores first and then moves on.
 */
#include "tdx/io/TdxFloatList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxFloatList::TdxFloatList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::FLOAT.get()) {}

void TdxFloatList::writeFloat(double value) {
    data->writeFloat(elementAddress, value);
    advance();
}

}  // namespace tdx::io
