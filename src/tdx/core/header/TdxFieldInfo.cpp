/*
 * Describes the field-info record and gives typed access to it. initializeType fills the shared
 * descriptor and the field offsets; creating a TdxTypedefSet runs it, and it must come before the
 * accessors, allocateNew or a list are used. An accessor adds the field's offset to the view's
 * address and has the reader or writer handle the bytes there.
 */
#include "tdx/core/header/TdxFieldInfo.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxList.h"

namespace tdx::core::header {

ComposedTypePtr TdxFieldInfo::TDX_FIELD_INFO;
TdxFieldPtr TdxFieldInfo::name;
TdxFieldPtr TdxFieldInfo::type;
TdxFieldPtr TdxFieldInfo::fieldAddress;

void TdxFieldInfo::initializeType() {
    // Later calls change nothing, so descriptors already handed out stay the ones in use.
    if (TDX_FIELD_INFO) return;
    TDX_FIELD_INFO = std::make_shared<ComposedType>("TdxFieldInfo");
    TDX_FIELD_INFO->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TdxFieldInfo>(r); });
    name = TDX_FIELD_INFO->createField("name", TdxTypes::STRING.get());
    type = TDX_FIELD_INFO->createField("type", TdxTypes::STRING.get());
    fieldAddress = TDX_FIELD_INFO->createField("fieldAddress", TdxTypes::INTEGER.get());
}

std::shared_ptr<io::TdxList> TdxFieldInfo::new_TdxFieldInfo_list(const io::TdxIOPtr& reader) {
    return std::make_shared<io::TdxList>(reader, TDX_FIELD_INFO.get(), std::make_shared<TdxFieldInfo>(reader));
}

TdxFieldInfo::TdxFieldInfo(io::TdxIOPtr data_) : TdxObject(std::move(data_)) {}

ComposedType* TdxFieldInfo::getTdxType() const { return TDX_FIELD_INFO.get(); }

// Moves the view to the new record; the one it showed before is left as it was.
void TdxFieldInfo::allocateNew() { setAddress(data->allocate(TDX_FIELD_INFO->getSize())); }

// Here name is the shared field descriptor, not the text. The slot holds a string index, which
// readString looks up, and the result refers to the stored text, not a copy.
const std::string& TdxFieldInfo::getName() const { return data->readString(io::addressAt(address, name->address)); }
void TdxFieldInfo::setName(const std::string& v) { data->writeString(io::addressAt(address, name->address), v); }
const std::string& TdxFieldInfo::getType() const { return data->readString(io::addressAt(address, type->address)); }
void TdxFieldInfo::setType(const std::string& v) { data->writeString(io::addressAt(address, type->address), v); }
std::int32_t TdxFieldInfo::getFieldAddress() const {
    return data->readInt(io::addressAt(address, fieldAddress->address));
}
void TdxFieldInfo::setFieldAddress(std::int32_t v) {
    data->writeInt(io::addressAt(address, fieldAddress->address), v);
}

}  // namespace tdx::core::header
