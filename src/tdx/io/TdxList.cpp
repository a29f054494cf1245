#include "tdx/io/TdxList.h"

namespace tdx::io {

TdxList::TdxList(TdxIOPtr data_, core::TdxType* type_, core::TdxObjectPtr obj_)
    : TdxListBase(std::move(data_), type_), obj(std::move(obj_)) {}

const core::TdxObjectPtr& TdxList::getNextObject() {
    obj->setAddress(elementAddress);
    advance();
    return obj;
}

}  // namespace tdx::io
