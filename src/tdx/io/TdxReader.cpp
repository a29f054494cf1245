/*
 * Holds a data file's bytes and answers reads through two tables, one of strings and one of types,
 * that are published to the base class. readData sets the order: install the bytes, check version
 * and hash, prepare the string table, then fill the type table from the compiled set or from the
 * descriptions stored in the file. Texts are decoded on first use unless the constructor asked for
 * them up front. canRead borrows the same reader for a trial look at a header and empties it
 * again.
 */
#include "tdx/io/TdxReader.h"

#include "runtime/ScriptError.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/core/header/TdxFieldInfo.h"
#include "tdx/core/header/TdxTypeInfo.h"
#include "tdx/core/reflect/SubstituteType.h"
#include "tdx/io/TdxDynamicHelper.h"

#include <fstream>

namespace tdx::io {

using core::TdxTypes;

TdxReader::TdxReader(const core::TdxTypedefSet& typedefSet_, bool readStoredTypeInformation_, bool initStringList_)
    : TdxIO(true),
      typedefSet(&typedefSet_),
      readStoredTypeInformation(readStoredTypeInformation_),
      initStringList(initStringList_) {
    core::TdxTypedefSet::basicTypes();
    // The reader owns its header view; the view must not own the reader back.
    header = std::make_shared<core::header::TdxHeader>(TdxIOPtr(TdxIOPtr(), this));
}

// The base class gets a bare pointer, so the data member has to keep the buffer alive for as long
// as it is published. A null buffer publishes a length of zero.
void TdxReader::setData(std::shared_ptr<const ByteBuffer> bytes) {
    data = std::move(bytes);
    publishBytes(data ? data->bytes() : nullptr, data ? data->length() : 0);
    // The tables belong to the bytes they were read from.
    publishStrings(nullptr, 0);
    publishTypes(nullptr, 0);
}

std::string TdxReader::sourceName() const {
    if (data && !data->name().empty()) return data->name();
    return "tdx data";
}

void TdxReader::fail(const std::string& message) const { throw rt::ScriptError(message + " in " + sourceName()); }

// The count's own 4 bytes are not part of the room. In a 100-byte file a count at address 60
// leaves 36 bytes, so nine 4-byte entries pass and ten fail. The product is taken in 64 bits,
// where a huge count cannot wrap round.
void TdxReader::checkCount(const char* what, std::int32_t address, std::int32_t count, std::int64_t entrySize) const {
    std::int64_t room = byteLength() - (static_cast<std::int64_t>(address) + 4);
    if (count < 0 || static_cast<std::int64_t>(count) * entrySize > room)
        fail(std::string("Bad ") + what + " at address " + std::to_string(address) + ": " + std::to_string(count) +
             " entries");
}

void TdxReader::readData(std::shared_ptr<const ByteBuffer> bytes) {
    setData(std::move(bytes));
    if (header->getVersion() != 1) throw rt::ScriptError("Can't read tdx. Wrong version in " + sourceName() + ".");
    // The hash must match even when the types are then taken from the file.
    if (header->getTypeTableHash() != typedefSet->getHash()) throw rt::ScriptError("Can't read tdx. Wrong typedef info in " + sourceName() + ".");

    stringTableAddress = header->getStringTablePointer();
    std::int32_t n = readInt(stringTableAddress);
    checkCount("string table", stringTableAddress, n, 4);
    stringTable.assign(static_cast<std::size_t>(n), std::string());
    stringRefs.assign(static_cast<std::size_t>(n), nullptr);
    stringByAddress.clear();
    stringBytes = 0;
    // Published while the slots are still null. resolveString fills them in place, so the array
    // needs no second publishing, but it must not be resized either.
    publishStrings(stringRefs.data(), stringRefs.size());
    // With this option a bad string record raises here instead of at its first use.
    if (initStringList)
        for (std::int32_t i = 0; i < n; ++i) resolveString(i);

    typeTable.clear();
    subTypeMap.clear();
    ownedTypes.clear();
    if (!readStoredTypeInformation) {
        const auto& types = typedefSet->getTypes();
        typeTable.assign(types.size(), nullptr);
        // Each type goes to the slot of its typecode, so a code from the file is a direct index.
        // This relies on the set's codes lying below its number of types.
        for (const auto& t : types)
            typeTable[static_cast<std::size_t>(typedefSet->getTypecode(t.get()))] = t.get();
    } else {
        readStoredTypes();
    }
    // Published last: if building the table raises, setData's empty type table stays in force.
    publishTypes(typeTable.data(), typeTable.size());
}

// Rebuilds the type table in two passes. The first makes an entry per stored type; the second
// hands the finished name map to the rebuilt types, so a type may refer to one that comes later in
// the file.
void TdxReader::readStoredTypes() {
    using core::reflect::SubstituteField;
    using core::reflect::SubstituteType;
    std::int32_t tablePointer = header->getTypeTablePointer();
    std::int32_t n = readInt(tablePointer);
    checkCount("type table", tablePointer, n, 4);
    typeTable.assign(static_cast<std::size_t>(n), nullptr);

    const std::unordered_map<std::string, core::TdxType*> basic = {
        {"boolean", TdxTypes::BOOLEAN.get()}, {"integer", TdxTypes::INTEGER.get()},
        {"float", TdxTypes::FLOAT.get()},     {"string", TdxTypes::STRING.get()},
        {"dynamic", TdxTypes::DYNAMIC.get()}, {"list", TdxTypes::LIST.get()}};

    // This handle owns nothing. The two views below use it just within this call, while the reader
    // is certainly there.
    TdxIOPtr self(TdxIOPtr(), this);
    core::header::TdxTypeInfo info(self);
    core::header::TdxFieldInfo fieldInfo(self);
    std::vector<SubstituteType*> rebuilt;
    // Field lists shared by many types could rebuild far more fields than
    // the file holds records for.
    std::int64_t totalFields = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // The addresses follow the 4-byte count, so the entry for k = 2 is at tablePointer + 12.
        // One view is moved from record to record.
        info.setAddress(readInt(addressAt(tablePointer, 4 + 4 * k)));
        std::string name = info.getName();
        std::string parent = info.getParent();
        std::int32_t size = info.getSize();
        std::int32_t fieldsPointer = info.getFieldsPointer();
        if (size < 0) fail("Bad size " + std::to_string(size) + " of stored type " + name);
        // A zero pointer leaves this unset, which is kept apart from a stored list with no fields.
        std::optional<std::vector<std::shared_ptr<SubstituteField>>> fields;
        if (fieldsPointer != 0) {
            std::int32_t m = readInt(fieldsPointer);
            checkCount("field list", fieldsPointer, m, 12);
            totalFields += m;
            // Lists that share no bytes can't exceed this: a 1200-byte file has room for at most
            // 100 records of 12 bytes.
            if (totalFields * 12 > byteLength()) fail("Stored field lists overlap (type " + name + ")");
            fields.emplace();
            fields->reserve(static_cast<std::size_t>(m));
            for (std::int32_t j = 0; j < m; ++j) {
                fieldInfo.setAddress(addressAt(fieldsPointer, 4 + 12 * j));
                fields->push_back(std::make_shared<SubstituteField>(fieldInfo.getName(), fieldInfo.getType(),
                                                                    fieldInfo.getFieldAddress()));
            }
        }
        core::TdxType* entry;
        // A stored type with a built-in name is represented by the shared TdxTypes object; the
        // size and fields read for it are dropped.
        if (auto b = basic.find(name); b != basic.end()) {
            entry = b->second;
        } else {
            auto t = std::make_shared<SubstituteType>(name, parent, std::move(fields), size);
            rebuilt.push_back(t.get());
            entry = t.get();
            // ownedTypes keeps the type alive, as typeTable, subTypeMap and rebuilt hold bare
            // pointers to it.
            ownedTypes.push_back(std::move(t));
        }
        typeTable[static_cast<std::size_t>(k)] = entry;
        subTypeMap[name] = entry;
    }
    for (SubstituteType* t : rebuilt) t->mapTypes(subTypeMap);
}

// Decodes string i into its slot, or points the slot at a text already decoded from the same
// record. The caller has checked the index. Entry i follows the table's count, so index 2 is read
// at stringTableAddress + 12.
void TdxReader::resolveString(std::int32_t i) {
    auto slot = static_cast<std::size_t>(i);
    std::int32_t p = readInt(addressAt(stringTableAddress, 4 * (i + 1)));
    if (auto same = stringByAddress.find(p); same != stringByAddress.end()) {
        stringRefs[slot] = &stringTable[static_cast<std::size_t>(same->second)];
        return;
    }
    std::int32_t len = readInt(p);
    if (!data) fail("No data");
    stringTable[slot] = data->getString(static_cast<std::int64_t>(p) + 4, len);
    // Shared records returned above, so each one is counted once; distinct records that don't
    // overlap can't add up to more than the file.
    stringBytes += len;
    if (stringBytes > byteLength()) fail("String records overlap (string " + std::to_string(i) + ")");
    stringByAddress.emplace(p, i);
    // Published last: a string whose bytes failed stays unresolved.
    stringRefs[slot] = &stringTable[slot];
}

const std::string& TdxReader::readStringSlow(std::int32_t address, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= stringTable.size())
        fail("String index " + std::to_string(i) + " at address " + std::to_string(address) +
             " is outside the string table of " + std::to_string(stringTable.size()));
    // Either this fills the slot or it raises, so the dereference below never meets a null.
    resolveString(i);
    return *stringRefs[static_cast<std::size_t>(i)];
}

core::TdxType* TdxReader::readTypecodeSlow(std::int32_t address, std::int32_t code) {
    fail("Typecode " + std::to_string(code) + " at address " + std::to_string(address) +
         " is outside the type table of " + std::to_string(typeTable.size()));
}

// Reads the root through a handle that shares ownership of the reader, so views made from it can
// keep the reader alive. A reader not held by a shared_ptr has no such handle and goes through the
// header view, whose handle owns nothing.
rt::Dynamic TdxReader::getRoot() {
    TdxIOPtr self = weak_from_this().lock();
    if (!self) return header->getRoot();
    return TdxDynamicHelper::readDynamic(self, header->getAddress() + core::header::TdxHeader::root->address);
}

// TdxIO covers both directions; on a reader the writing half just raises.
void TdxReader::writeInt(std::int32_t, std::int32_t) { throw rt::ScriptError("Can't write on an TDX reader"); }
void TdxReader::writeBool(std::int32_t, bool) { throw rt::ScriptError("Can't write on an TDX reader"); }
void TdxReader::writeFloat(std::int32_t, double) { throw rt::ScriptError("Can't write on an TDX reader"); }
void TdxReader::writeString(std::int32_t, const std::string&) { throw rt::ScriptError("Can't write on an TDX reader"); }
void TdxReader::writeTypecode(std::int32_t, const core::TdxType*) {
    throw rt::ScriptError("Can't write on an TDX reader");
}
std::int32_t TdxReader::allocate(std::int32_t) { throw rt::ScriptError("Can't allocate on an TDX reader"); }

// A later failed check replaces an earlier message: with both a wrong version and a wrong hash,
// the answer is the typetable one.
std::optional<std::string> TdxReader::canRead(std::shared_ptr<const ByteBuffer> bytes) {
    if (!bytes) return std::string("Missing header");
    std::optional<std::string> message;
    if (bytes->length() < core::header::TdxHeader::TDX_HEADER->getSize()) message = "Missing header";
    setData(std::move(bytes));
    std::int32_t version = header->getVersion();
    if (version != 1) message = "Mismatched version -- " + std::to_string(version);
    if (header->getTypeTableHash() != typedefSet->getHash()) message = "Mismatched typetable";
    if (readStoredTypeInformation && header->getTypeTablePointer() == 0) message = "Missing required type information";
    setData(nullptr);
    return message;
}

std::optional<std::string> TdxReader::canReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rt::ScriptError("Can't open file: " + path);
    std::vector<std::uint8_t> bytes;
    // canRead looks at header fields alone, so the rest of a large file is not loaded.
    for (int i = 0; i < 24; ++i) {
        int c = in.get();
        if (c == std::char_traits<char>::eof()) throw rt::ScriptError("End of file reached: " + path);
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return canRead(ByteBuffer::make(std::move(bytes), path));
}

// Changes the passed type itself, so the new offsets hold for whoever else uses it. subTypeMap is
// filled just from stored type information; without that, or when the file's type of this name has
// no fields to offer, nothing changes.
void TdxReader::reconfigureComposition(core::ComposedType& type) {
    auto it = subTypeMap.find(type.getName());
    if (it == subTypeMap.end()) return;
    auto* stored = dynamic_cast<core::ComposedType*>(it->second);
    if (!stored) return;
    std::unordered_map<std::string, core::TdxField*> byName;
    for (const auto& f : stored->getFields()) byName.emplace(f->getName(), f.get());
    // A field the file does not describe keeps its compiled offset.
    for (const auto& f : type.getFields())
        if (auto s = byName.find(f->getName()); s != byName.end()) f->setAddress(s->second->getAddress());
}

}  // namespace tdx::io
