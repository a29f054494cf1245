/*
 * Describes the type-table entry as a record and gives typed access to it. initializeType creates
 * the descriptor and the fields and must run before the rest is used. Names are kept as string
 * indexes and looked up on reading, while the field list is kept as an address that the caller has
 * to follow.
 */
#include "tdx/core/header/TdxTypeInfo.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxList.h"

namespace tdx::core::header {

ComposedTypePtr TdxTypeInfo::TDX_TYPE_INFO;
TdxFieldPtr TdxTypeInfo::name;
TdxFieldPtr TdxTypeInfo::parent;
TdxFieldPtr TdxTypeInfo::fieldsPointer;
TdxFieldPtr TdxTypeInfo::size;

void TdxTypeInfo::initializeType() {
    // A second run would replace the descriptor that type sets already hold, and typecode lookups
    // go by pointer.
    if (TDX_TYPE_INFO) return;
    TDX_TYPE_INFO = std::make_shared<ComposedType>("TdxTypeInfo");
    TDX_TYPE_INFO->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TdxTypeInfo>(r); });
    name = TDX_TYPE_INFO->createField("name", TdxTypes::STRING.get());
    // The parent is stored by name, not by typecode, so it has to be matched against the known
    // types after reading.
    parent = TDX_TYPE_INFO->createField("parent", TdxTypes::STRING.get());
    fieldsPointer = TDX_TYPE_INFO->createField("fieldsPointer", TdxTypes::INTEGER.get());
    size = TDX_TYPE_INFO->createField("size", TdxTypes::INTEGER.get());
}

std::shared_ptr<io::TdxList> TdxTypeInfo::new_TdxTypeInfo_list(const io::TdxIOPtr& reader) {
    return std::make_shared<io::TdxList>(reader, TDX_TYPE_INFO.get(), std::make_shared<TdxTypeInfo>(reader));
}

TdxTypeInfo::TdxTypeInfo(io::TdxIOPtr data_) : TdxObject(std::move(data_)) {}

ComposedType* TdxTypeInfo::getTdxType() const { return TDX_TYPE_INFO.get(); }

// Uses the size of the entry record itself (four slots of 4 bytes), not the size stored in its
// size field.
void TdxTypeInfo::allocateNew() { setAddress(data->allocate(TDX_TYPE_INFO->getSize())); }

const std::string& TdxTypeInfo::getName() const { return data->readString(io::addressAt(address, name->address)); }
void TdxTypeInfo::setName(const std::string& v) { data->writeString(io::addressAt(address, name->address), v); }
const std::string& TdxTypeInfo::getParent() const {
    return data->readString(io::addressAt(address, parent->address));
}
void TdxTypeInfo::setParent(const std::string& v) { data->writeString(io::addressAt(address, parent->address), v); }
std::int32_t TdxTypeInfo::getFieldsPointer() const {
    return data->readInt(io::addressAt(address, fieldsPointer->address));
}
void TdxTypeInfo::setFieldsPointer(std::int32_t v) {
    data->writeInt(io::addressAt(address, fieldsPointer->address), v);
}
// The stored size of the type being described; the static size is just the descriptor that locates
// it.
std::int32_t TdxTypeInfo::getSize() const { return data->readInt(io::addressAt(address, size->address)); }
void TdxTypeInfo::setSize(std::int32_t v) { data->writeInt(io::addressAt(address, size->address), v); }

}  // namespace tdx::core::header
