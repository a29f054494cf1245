#include "tdx/io/TdxBoolList.h"

#include "tdx/core/TdxTypes.h"

namespace tdx::io {

TdxBoolList::TdxBoolList(TdxIOPtr data_) : TdxListBase(std::move(data_), core::TdxTypes::BOOLEAN.get()) {}

bool TdxBoolList::readBool() {
    std::int32_t at = elementAddress;
    advance();
    return data->readBool(at);
}

void TdxBoolList::writeBool(bool value) {
    data->writeBool(elementAddress, value);
    advance();
}

}  // namespace tdx::io
