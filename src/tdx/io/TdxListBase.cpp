/*
 * Handles the lists that pointAt does not settle itself: null lists, writers, and headers that
 * have to be refused with an error. allocateNew lays out the same header for writing, with the
 * count at byte 0, the typecode at 4 and the elements from 8.
 */
#include "tdx/io/TdxListBase.h"

#include "runtime/ScriptError.h"

namespace tdx::io {

TdxListBase::TdxListBase(TdxIOPtr data_, core::TdxType* type_) : TdxObject(std::move(data_)) {
    storesAddressOnly = false;
    if (type_) {
        type = type_;
        elementSize = type_->getSize();
    }
}

void TdxListBase::pointSlowly(std::int32_t a) {
    address = a;
    // A writer takes the address alone; length and cursor come from allocateNew.
    if (!data->isReader()) return;
    if (a == 0) {
        type = nullptr;
        _length = 0;
        elementSize = 0;
        elementAddress = 0;
        return;
    }
    std::int32_t n = data->readInt(a);
    core::TdxType* t = data->readTypecode(addressAt(a, 4));
    std::int64_t size = t->getSize();
    // A count is outside input: one the file cannot hold would send a walk
    // far outside the buffer (or around it for ever).
    std::int64_t room = data->byteLength() - (static_cast<std::int64_t>(a) + 8);
    // Ten 12-byte elements need 120 bytes after the header. Elements of size zero take no room, so
    // the file length caps their count instead.
    bool fits = n >= 0 && (size > 0 ? static_cast<std::int64_t>(n) * size <= room
                                    : static_cast<std::int64_t>(n) <= data->byteLength());
    if (!fits || size < 0)
        throw rt::ScriptError("Bad list at address " + std::to_string(a) + " in " + data->sourceName() + ": " +
                              std::to_string(n) + " elements of " + std::to_string(size) + " bytes");
    _length = n;
    type = t;
    elementSize = static_cast<std::int32_t>(size);
    elementAddress = addressAt(a, 8);
}

std::int32_t TdxListBase::allocateNew(std::int32_t count) {
    if (!data->isWriter()) throw rt::ScriptError("Can't allocate new objects when reading");
    _length = count;
    // Three 4-byte elements reserve 20 bytes, header included.
    address = data->allocate(count * elementSize + 8);
    data->writeInt(address, count);
    data->writeTypecode(addressAt(address, 4), type);
    elementAddress = addressAt(address, 8);
    return address;
}

}  // namespace tdx::io
