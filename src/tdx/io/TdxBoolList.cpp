/*
 * Ties the list cursor to the boolean type; a write stores first and then moves on.
 */
#include "tdx/io/TdxBoolList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxBoolList::TdxBoolList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::BOOLEAN.get()) {}

void TdxBoolList::writeBool(bool value) {
    data->writeBool(elementAddress, value);
    advance();
}

}  // namespace tdx::io
