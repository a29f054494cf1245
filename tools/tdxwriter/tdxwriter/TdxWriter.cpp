/*
 * Builds the file in one growing byte buffer in which every address is an offset. Space is
 * allocated first and then filled by the typed writes, which check their bounds and store integers
 * high byte first. Texts are kept aside and written as indexes until finish appends the optional
 * type table and the string table and puts their addresses in the header. Finish moves the buffer
 * out, so it has to be the last call.
 */
#include "tdxwriter/TdxWriter.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicHelper.h"
#include "tdx/io/TdxIntList.h"
#include "tdx/io/TdxListBase.h"

#include <bit>
#include <stdexcept>

namespace tdxwriter {

using tdx::core::ComposedType;
using tdx::core::TdxType;
using tdx::core::TdxTypes;

TdxWriter::TdxWriter(const tdx::core::TdxTypedefSet& set_) : TdxIO(false), set(&set_) {
    // The header must exist before anything is written into it: version at 0, hash at 4, type
    // table address at 8, string table address at 12, root typecode at 16 and root value at 20.
    allocate(24);
    writeInt(0, 1);
    writeInt(4, set->getHash());
}

std::shared_ptr<TdxWriter> TdxWriter::create(const tdx::core::TdxTypedefSet& set) {
    return std::make_shared<TdxWriter>(set);
}

void TdxWriter::setVersion(std::int32_t version) { writeInt(0, version); }
void TdxWriter::setHash(std::int32_t hash) { writeInt(4, hash); }
void TdxWriter::setRoot(const rt::Dynamic& value) { tdx::io::TdxDynamicHelper::writeDynamic(*this, 16, value); }

// The root is a typecode followed by a value; for a list the value is its address.
void TdxWriter::setRootList(std::int32_t listAddress) {
    writeTypecode(16, TdxTypes::LIST.get());
    writeInt(20, listAddress);
}

void TdxWriter::setRootRecord(const ComposedType& type, std::int32_t recordAddress) {
    writeTypecode(16, &type);
    writeInt(20, recordAddress);
}

std::int32_t TdxWriter::addString(const std::string& text) {
    // The candidate index is the current size, and emplace leaves a known text's entry alone: "a",
    // "b", "a" give 0, 1, 0.
    auto [it, added] = stringIndex.emplace(text, static_cast<std::int32_t>(strings.size()));
    if (added) strings.push_back(text);
    return it->second;
}

// New space starts at the old end, so the first call after construction returns 24. Addresses
// handed out earlier stay valid when the buffer moves; pointers and iterators into it don't.
std::int32_t TdxWriter::allocate(std::int32_t size) {
    if (size < 0) throw std::invalid_argument("negative allocation");
    auto at = static_cast<std::int32_t>(bytes.size());
    bytes.resize(bytes.size() + static_cast<std::size_t>(size), 0);
    // Reads see the grown buffer, wherever it now lives.
    publishBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return at;
}

const ComposedType& TdxWriter::recordType(const std::string& name) const {
    for (const auto& t : set->getTypes())
        if (t->getName() == name)
            if (auto* c = dynamic_cast<const ComposedType*>(t.get())) return *c;
    throw std::invalid_argument("no record type " + name);
}

std::int32_t TdxWriter::writeRecord(const std::string& typeName,
                                    const std::vector<std::pair<std::string, rt::Dynamic>>& fields) {
    const ComposedType& type = recordType(typeName);
    std::int32_t at = allocateRecord(type);
    for (const auto& [name, value] : fields) setField(type, at, name, value);
    return at;
}

rt::Dynamic TdxWriter::recordRef(const std::string& typeName, std::int32_t address) {
    // The view shares ownership of the writer, so the writer must itself be held by a shared_ptr,
    // as create arranges; otherwise shared_from_this throws.
    auto view = const_cast<ComposedType&>(recordType(typeName)).createInstance(shared_from_this());
    view->setAddress(address);
    return rt::Dynamic(std::static_pointer_cast<rt::Object>(view));
}

rt::Dynamic TdxWriter::listRef(std::int32_t listAddress) {
    // The integer list view only carries the address here. The list's real element type stays in
    // its stored typecode, so lists of other types can be referred to this way too.
    auto list = std::make_shared<tdx::io::TdxIntList>(shared_from_this());
    list->setAddress(listAddress);
    return rt::Dynamic(std::static_pointer_cast<rt::Object>(list));
}

std::int32_t TdxWriter::allocateRecord(const ComposedType& type) { return allocate(type.getSize()); }

std::int32_t TdxWriter::allocateList(const TdxType& elementType, std::int32_t count) {
    // Eight bytes hold the count and the typecode: three elements of size 4 take 8 + 12 = 20
    // bytes.
    std::int32_t at = allocate(8 + count * elementType.getSize());
    writeInt(at, count);
    writeTypecode(at + 4, &elementType);
    return at;
}

std::int32_t TdxWriter::elementAt(std::int32_t list, std::int32_t i) {
    // The element size comes from the list's own typecode. With size 12, element 2 of a list at
    // 100 lies at 100 + 8 + 24 = 132.
    return list + 8 + i * readTypecode(list + 4)->getSize();
}

std::int32_t TdxWriter::writeList(const TdxType& elementType, const std::vector<rt::Dynamic>& values) {
    std::int32_t list = allocateList(elementType, static_cast<std::int32_t>(values.size()));
    std::int32_t at = list + 8;
    for (const auto& v : values) {
        // Types are compared by identity, so elementType has to be the shared TdxTypes object
        // itself.
        if (&elementType == TdxTypes::BOOLEAN.get())
            writeBool(at, v.toBool());
        else if (&elementType == TdxTypes::INTEGER.get())
            writeInt(at, v.toInt());
        else if (&elementType == TdxTypes::FLOAT.get())
            writeFloat(at, v.toFloat());
        else if (&elementType == TdxTypes::STRING.get())
            writeString(at, v.toString());
        else if (&elementType == TdxTypes::LIST.get())
            writeInt(at, v.isInt() ? v.intValue() : v.as<tdx::io::TdxListBase>()->getAddress());
        else if (&elementType == TdxTypes::DYNAMIC.get())
            tdx::io::TdxDynamicHelper::writeDynamic(*this, at, v);
        else
            throw std::invalid_argument("writeList takes basic element types; use allocateList for records");
        at += elementType.getSize();
    }
    return list;
}

std::int32_t TdxWriter::fieldAt(const ComposedType& type, std::int32_t record, const std::string& field) {
    auto* f = type.findField(field);
    if (!f) throw std::invalid_argument(type.getName() + " has no field " + field);
    // For an inline record the result serves as the record argument of a further setField with the
    // inner type: offset 12 in a record at 200 gives 212.
    return record + f->getAddress();
}

void TdxWriter::setField(const ComposedType& type, std::int32_t record, const std::string& field,
                         const rt::Dynamic& value) {
    auto* f = type.findField(field);
    if (!f) throw std::invalid_argument(type.getName() + " has no field " + field);
    std::int32_t at = record + f->getAddress();
    const TdxType* t = f->getType();
    // The declared type of the field decides how the value is stored, not the value's own type. A
    // null for a list field becomes address 0, meaning no list, and a value that isn't a string
    // goes into a string field as its text.
    if (t == TdxTypes::BOOLEAN.get())
        writeBool(at, value.toBool());
    else if (t == TdxTypes::INTEGER.get())
        writeInt(at, value.toInt());
    else if (t == TdxTypes::FLOAT.get())
        writeFloat(at, value.toFloat());
    else if (t == TdxTypes::STRING.get())
        writeString(at, value.isString() ? value.stringValue() : value.toString());
    else if (t == TdxTypes::LIST.get())
        writeInt(at, value.isNull() ? 0 : value.isInt() ? value.intValue() : value.as<tdx::io::TdxListBase>()->getAddress());
    else if (t == TdxTypes::DYNAMIC.get())
        tdx::io::TdxDynamicHelper::writeDynamic(*this, at, value);
    else
        throw std::invalid_argument(field + " is an inline record; write its fields at fieldAt");
}

void TdxWriter::setStoredTypes(std::vector<TypeInfo> types) { storedTypes = std::move(types); }

std::vector<TdxWriter::TypeInfo> TdxWriter::describe(const tdx::core::TdxTypedefSet& set) {
    std::vector<TypeInfo> out;
    for (const auto& t : set.getTypes()) {
        TypeInfo info{t->getName(), "", t->getSize(), std::nullopt};
        if (auto* c = dynamic_cast<const ComposedType*>(t.get())) {
            if (c->getParent()) info.parent = c->getParent()->getName();
            // Created even when the record has no fields, because an absent list is what marks a
            // type that isn't a record.
            info.fields.emplace();
            // Flattens the inheritance: the type's own fields come first, then those of each
            // ancestor, so an entry is complete without following its parent.
            for (const auto* p = c; p; p = p->getParent())
                for (const auto& f : p->getFields())
                    info.fields->push_back({f->getName(), f->getType()->getName(), f->getAddress()});
        }
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<std::uint8_t> TdxWriter::finish() {
    // Type information has to go out before the string table, since writing its names can still
    // add texts.
    if (storedTypes) {
        auto n = static_cast<std::int32_t>(storedTypes->size());
        // The table is a count followed by one address per type, so three types take 16 bytes.
        std::int32_t table = allocate(4 + 4 * n);
        writeInt(table, n);
        for (std::int32_t k = 0; k < n; ++k) {
            const TypeInfo& info = (*storedTypes)[static_cast<std::size_t>(k)];
            // Each entry holds the name's index at 0, the parent's index at 4, the field list's
            // address at 8 and the size at 12.
            std::int32_t rec = allocate(16);
            writeInt(table + 4 + 4 * k, rec);
            writeString(rec, info.name);
            writeString(rec + 4, info.parent);
            writeInt(rec + 12, info.size);
            // Without a field list the address at 8 keeps the 0 it was allocated with; an empty
            // list still gets its own count of 0.
            if (info.fields) {
                auto m = static_cast<std::int32_t>(info.fields->size());
                // A field takes 12 bytes (name, type name, address), so two fields need 4 + 24 =
                // 28.
                std::int32_t list = allocate(4 + 12 * m);
                writeInt(list, m);
                for (std::int32_t j = 0; j < m; ++j) {
                    const FieldInfo& f = (*info.fields)[static_cast<std::size_t>(j)];
                    std::int32_t at = list + 4 + 12 * j;
                    writeString(at, f.name);
                    writeString(at + 4, f.typeName);
                    writeInt(at + 8, f.address);
                }
                writeInt(rec + 8, list);
            }
        }
        // When no types were stored, this header slot keeps its initial 0.
        writeInt(8, table);
    }
    // The number of texts is fixed from here on; one added later would have no place in the table.
    auto n = static_cast<std::int32_t>(strings.size());
    std::int32_t table = allocate(4 + 4 * n);
    writeInt(table, n);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string& s = strings[static_cast<std::size_t>(i)];
        // A text is its length in bytes followed by the bytes, with no terminator: "main" takes 8
        // bytes.
        std::int32_t rec = allocate(4 + static_cast<std::int32_t>(s.size()));
        writeInt(rec, static_cast<std::int32_t>(s.size()));
        // The destination is taken after the allocation, which may have moved the buffer.
        std::copy(s.begin(), s.end(), bytes.begin() + rec + 4);
        writeInt(table + 4 + 4 * i, rec);
    }
    writeInt(12, table);
    // Withdraws the published pointer before the buffer leaves, so reads through the writer don't
    // reach storage it no longer owns.
    publishBytes(nullptr, 0);
    return std::move(bytes);
}

std::shared_ptr<const tdx::io::ByteBuffer> TdxWriter::finishBuffer(const std::string& name) {
    return tdx::io::ByteBuffer::make(finish(), name);
}

void TdxWriter::check(std::int32_t address, std::int32_t width) const {
    // Negative addresses are refused before the cast would turn them into huge ones, and the sum
    // is made in size_t so that it can't overflow an int32. With 24 bytes allocated, a 4-byte
    // write at 20 passes and one at 21 raises.
    if (address < 0 || static_cast<std::size_t>(address) + static_cast<std::size_t>(width) > bytes.size())
        throw std::out_of_range("write outside the allocated space at " + std::to_string(address));
}

// The index alone finds the text, and a bad one raises from at. The reference holds only until a
// new text is added, which may move the strings.
const std::string& TdxWriter::readStringSlow(std::int32_t, std::int32_t i) {
    return strings.at(static_cast<std::size_t>(i));
}

void TdxWriter::writeInt(std::int32_t address, std::int32_t value) {
    check(address, 4);
    auto v = static_cast<std::uint32_t>(value);
    // High byte first: 0x01020304 is stored as 01 02 03 04. Shifting the unsigned copy keeps
    // negative values' bits as they are.
    for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(address + k)] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

void TdxWriter::writeBool(std::int32_t address, bool value) {
    check(address, 1);
    bytes[static_cast<std::size_t>(address)] = value ? 1 : 0;
}

void TdxWriter::writeFloat(std::int32_t address, double value) {
    // Narrows to a 32-bit float and stores its bit pattern as an integer: 2.5 becomes 0x40200000.
    // Digits beyond float precision are lost.
    writeInt(address, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(static_cast<float>(value))));
}

void TdxWriter::writeString(std::int32_t address, const std::string& value) { writeInt(address, addString(value)); }

void TdxWriter::writeTypecode(std::int32_t address, const TdxType* type) {
    // Code 0 belongs to BOOLEAN but also comes back for a type the set lacks, so 0 is accepted for
    // BOOLEAN only.
    if (!type || (set->getTypecode(type) == 0 && type != TdxTypes::BOOLEAN.get()))
        throw std::invalid_argument("type not in the writer's set: " + (type ? type->getName() : std::string("none")));
    writeInt(address, set->getTypecode(type));
}

TdxType* TdxWriter::readTypecodeSlow(std::int32_t, std::int32_t code) {
    TdxType* t = set->getType(code);
    // Raises instead of returning null, because callers such as elementAt use the type at once
    // without a check.
    if (!t) throw std::out_of_range("typecode outside the writer's set");
    return t;
}

}  // namespace tdxwriter
