/*
 * Describes the file header as a record and gives typed access to it. initializeType must run
 * first, as the accessors take their offsets from the static field descriptors and allocateNew
 * takes its size from the type. The plain fields are single integers, while the root is a dynamic
 * value and goes through TdxDynamicHelper.
 */
#include "tdx/core/header/TdxHeader.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicHelper.h"
#include "tdx/io/TdxList.h"

namespace tdx::core::header {

ComposedTypePtr TdxHeader::TDX_HEADER;
TdxFieldPtr TdxHeader::version;
TdxFieldPtr TdxHeader::typeTableHash;
TdxFieldPtr TdxHeader::typeTablePointer;
TdxFieldPtr TdxHeader::stringTablePointer;
TdxFieldPtr TdxHeader::root;

void TdxHeader::initializeType() {
    // The descriptor doubles as the "already done" mark, so repeated calls keep the same objects.
    if (TDX_HEADER) return;
    TDX_HEADER = std::make_shared<ComposedType>("TdxHeader");
    TDX_HEADER->setInstantiator([](const io::TdxIOPtr& r) { return std::make_shared<TdxHeader>(r); });
    version = TDX_HEADER->createField("version", TdxTypes::INTEGER.get());
    typeTableHash = TDX_HEADER->createField("typeTableHash", TdxTypes::INTEGER.get());
    typeTablePointer = TDX_HEADER->createField("typeTablePointer", TdxTypes::INTEGER.get());
    stringTablePointer = TDX_HEADER->createField("stringTablePointer", TdxTypes::INTEGER.get());
    // Four integers of 4 bytes and this 8-byte slot add up to the 24 bytes of the header.
    root = TDX_HEADER->createField("root", TdxTypes::DYNAMIC.get());
}

std::shared_ptr<io::TdxList> TdxHeader::new_TdxHeader_list(const io::TdxIOPtr& reader) {
    return std::make_shared<io::TdxList>(reader, TDX_HEADER.get(), std::make_shared<TdxHeader>(reader));
}

TdxHeader::TdxHeader(io::TdxIOPtr data_) : TdxObject(std::move(data_)) {}

ComposedType* TdxHeader::getTdxType() const { return TDX_HEADER.get(); }

// The view goes wherever allocate puts the record; nothing here places it at address 0.
void TdxHeader::allocateNew() { setAddress(data->allocate(TDX_HEADER->getSize())); }

std::int32_t TdxHeader::getVersion() const { return data->readInt(io::addressAt(address, version->address)); }
void TdxHeader::setVersion(std::int32_t v) { data->writeInt(io::addressAt(address, version->address), v); }
std::int32_t TdxHeader::getTypeTableHash() const {
    return data->readInt(io::addressAt(address, typeTableHash->address));
}
void TdxHeader::setTypeTableHash(std::int32_t v) {
    data->writeInt(io::addressAt(address, typeTableHash->address), v);
}
std::int32_t TdxHeader::getTypeTablePointer() const {
    return data->readInt(io::addressAt(address, typeTablePointer->address));
}
void TdxHeader::setTypeTablePointer(std::int32_t v) {
    data->writeInt(io::addressAt(address, typeTablePointer->address), v);
}
std::int32_t TdxHeader::getStringTablePointer() const {
    return data->readInt(io::addressAt(address, stringTablePointer->address));
}
void TdxHeader::setStringTablePointer(std::int32_t v) {
    data->writeInt(io::addressAt(address, stringTablePointer->address), v);
}
// Decodes without a pool, so a root that is a record or a list gets a new view on each call. With
// the header at 0 and a root offset of 16, the typecode is read at 16 and the payload at 20.
rt::Dynamic TdxHeader::getRoot() const {
    return io::TdxDynamicHelper::readDynamic(data, io::addressAt(address, root->address));
}
// A record or list is stored by its address alone, so it must have its final address before this
// call.
void TdxHeader::setRoot(const rt::Dynamic& v) {
    io::TdxDynamicHelper::writeDynamic(*data, io::addressAt(address, root->address), v);
}

}  // namespace tdx::core::header
