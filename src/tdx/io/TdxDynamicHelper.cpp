/*
 * Turns an 8-byte dynamic slot into a run-time value and back, with the typecode in the first four
 * bytes deciding the form. Scalars sit in the payload itself, text is a string index, and lists
 * and records are addresses of data stored elsewhere. Both public reads share one path and differ
 * just in whether a record view is new or comes from the pool.
 */
#include "tdx/io/TdxDynamicHelper.h"

#include "runtime/ScriptError.h"
#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxBoolList.h"
#include "tdx/io/TdxDynamicList.h"
#include "tdx/io/TdxFloatList.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxList.h"
#include "tdx/io/TdxStringList.h"

namespace tdx::io {

using core::TdxTypes;

rt::Dynamic TdxDynamicHelper::readDynamic(const TdxIOPtr& reader, std::int32_t address) {
    return read(reader, address, nullptr);
}

rt::Dynamic TdxDynamicHelper::readDynamicUsingPool(const TdxIOPtr& reader, std::int32_t address, Pool& pool) {
    return read(reader, address, &pool);
}

rt::Dynamic TdxDynamicHelper::read(const TdxIOPtr& reader, std::int32_t address, Pool* pool) {
    core::TdxType* t = reader->readTypecode(address);
    // For a slot at 40, the typecode is at 40 and the payload at 44; the integer 7 is stored as
    // typecode 1 followed by 7.
    std::int32_t payload = addressAt(address, 4);
    if (t == TdxTypes::BOOLEAN.get()) return reader->readBool(payload);
    if (t == TdxTypes::FLOAT.get()) return reader->readFloat(payload);
    if (t == TdxTypes::INTEGER.get()) return reader->readInt(payload);
    if (t == TdxTypes::STRING.get()) return reader->readString(payload);
    if (t == TdxTypes::LIST.get()) {
        std::int32_t p = reader->readInt(payload);
        if (p == 0) return nullptr;
        // The element typecode lies 4 bytes into the list, so a list at 200 has it at 204.
        core::TdxType* e = reader->readTypecode(addressAt(p, 4));
        std::shared_ptr<TdxListBase> list;
        // Element types without a cursor of their own are taken as records. A list of lists ends
        // up there too, and raises in createInstance.
        if (e == TdxTypes::BOOLEAN.get())
            list = std::make_shared<TdxBoolList>(reader);
        else if (e == TdxTypes::FLOAT.get())
            list = std::make_shared<TdxFloatList>(reader);
        else if (e == TdxTypes::INTEGER.get())
            list = std::make_shared<TdxIntList>(reader);
        else if (e == TdxTypes::STRING.get())
            list = std::make_shared<TdxStringList>(reader);
        else if (e == TdxTypes::DYNAMIC.get())
            list = std::make_shared<TdxDynamicList>(reader);
        else
            list = std::make_shared<TdxList>(reader, e, e->createInstance(reader));
        list->setAddress(p);
        return rt::Dynamic(std::static_pointer_cast<rt::Object>(list));
    }
    core::TdxObjectPtr v;
    if (pool) {
        // A pooled view is shared by the reads of its type: after reading records at 100 and then
        // 140, both results show the one at 140. Use a value before the next read, or read without
        // the pool. If createInstance raises, the slot stays null and the next read tries again.
        auto& slot = (*pool)[t];
        if (!slot) slot = t->createInstance(reader);
        v = slot;
    } else {
        v = t->createInstance(reader);
    }
    // Unlike a list, a record with address 0 is not turned into null.
    v->setAddress(reader->readInt(payload));
    return rt::Dynamic(std::static_pointer_cast<rt::Object>(v));
}

void TdxDynamicHelper::writeDynamic(TdxIO& writer, std::int32_t address, const rt::Dynamic& value) {
    std::int32_t payload = addressAt(address, 4);
    if (value.isBool()) {
        writer.writeTypecode(address, TdxTypes::BOOLEAN.get());
        writer.writeBool(payload, value.boolValue());
    } else if (value.isFloat()) {
        writer.writeTypecode(address, TdxTypes::FLOAT.get());
        writer.writeFloat(payload, value.floatValue());
    } else if (value.isInt()) {
        writer.writeTypecode(address, TdxTypes::INTEGER.get());
        writer.writeInt(payload, value.intValue());
    } else if (value.isString()) {
        writer.writeTypecode(address, TdxTypes::STRING.get());
        writer.writeString(payload, value.stringValue());
    } else if (value.isNull()) {
        // A null has no typecode of its own; list address 0 is what read turns back into null.
        writer.writeTypecode(address, TdxTypes::LIST.get());
        writer.writeInt(payload, 0);
    } else if (auto list = value.as<TdxListBase>()) {
        // Just the address is stored, not the elements. The list must already have its address and
        // belong to the file being written, as an address means nothing in another one.
        writer.writeTypecode(address, TdxTypes::LIST.get());
        writer.writeInt(payload, list->getAddress());
    } else if (auto view = value.as<core::TdxObject>()) {
        // The same holds for a record, whose own type supplies the typecode that read later uses
        // to create the view.
        writer.writeTypecode(address, view->getTdxType());
        writer.writeInt(payload, view->getAddress());
    } else {
        // Raised before anything is written, so the slot keeps its old content.
        throw rt::ScriptError("Can't write a dynamic value: " + value.toString());
    }
}

}  // namespace tdx::io
