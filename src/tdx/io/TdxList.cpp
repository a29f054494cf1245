/*
 * Stores the single element view that getNextObject moves along the list.
 */
#include "tdx/io/TdxList.h"

namespace tdx::io {

TdxList::TdxList(TdxIOPtr data_, core::TdxType* type_, core::TdxObjectPtr obj_)
    : TdxListBase(std::move(data_), type_), obj(std::move(obj_)) {}

}  // namespace tdx::io
