#pragma once
// The reader of one TDX data file: keeps the file's bytes, its string
// table and its type table and answers reads at byte addresses. Nothing is
// unpacked up front; views read fields in place.
//
// Make readers with std::make_shared: the views a reader hands out keep it
// alive.

#include "runtime/Dynamic.h"
#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/core/header/TdxHeader.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxIO.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tdx::io {

class TdxReader : public TdxIO {
public:
    // The type set must outlive the reader (the compiled one lives for the run).
    TdxReader(const core::TdxTypedefSet& typedefSet, bool readStoredTypeInformation, bool initStringList);

    // Takes the whole file and checks its header; raises on a wrong version
    // or schema hash, and on a string or type table the file cannot hold.
    void readData(std::shared_ptr<const ByteBuffer> bytes);
    // The root value, decoded anew on every call.
    rt::Dynamic getRoot();
    const std::vector<core::TdxType*>& getTypeTable() const { return typeTable; }
    const std::shared_ptr<core::header::TdxHeader>& getHeader() const { return header; }

    // Null when the header is acceptable, else the reason. Leaves the
    // reader without bytes, so it comes before readData.
    std::optional<std::string> canRead(std::shared_ptr<const ByteBuffer> bytes);
    // canRead of the first 24 bytes of a file; raises when the file cannot
    // be opened or is shorter.
    std::optional<std::string> canReadFile(const std::string& path);
    // Takes the file's stored offsets for the type's own fields, by name.
    void reconfigureComposition(core::ComposedType& type);

    void writeInt(std::int32_t address, std::int32_t value) override;
    void writeBool(std::int32_t address, bool value) override;
    void writeFloat(std::int32_t address, double value) override;
    void writeString(std::int32_t address, const std::string& value) override;
    bool isWriter() const override { return false; }
    std::int32_t allocate(std::int32_t size) override;
    void writeTypecode(std::int32_t address, const core::TdxType* type) override;
    std::string sourceName() const override;

protected:
    // Resolves a string on first use; raises for an index outside the table.
    const std::string& readStringSlow(std::int32_t address, std::int32_t i) override;
    // Every typecode the file may use is published: this one is not in it.
    core::TdxType* readTypecodeSlow(std::int32_t address, std::int32_t code) override;

private:
    void setData(std::shared_ptr<const ByteBuffer> bytes);
    void resolveString(std::int32_t index);
    void readStoredTypes();
    // A count read from the file that must fit in the bytes after address.
    void checkCount(const char* what, std::int32_t address, std::int32_t count, std::int64_t entrySize) const;
    [[noreturn]] void fail(const std::string& message) const;

    std::shared_ptr<const ByteBuffer> data;

    std::shared_ptr<core::header::TdxHeader> header;
    const core::TdxTypedefSet* typedefSet;
    bool readStoredTypeInformation;
    bool initStringList;
    std::int32_t stringTableAddress = 0;
    // Never resized between two readData calls: the texts stay put for the
    // references handed out.
    std::vector<std::string> stringTable;
    // The published table: per index the text, null until resolved. Indices
    // whose table entries share one string record point at one text, read
    // once; stringByAddress keeps the first index seen per record address.
    std::vector<const std::string*> stringRefs;
    std::unordered_map<std::int32_t, std::int32_t> stringByAddress;
    // Bytes of distinct string records decoded so far; records that overlap
    // could otherwise make a small file decode into far more memory.
    std::int64_t stringBytes = 0;
    std::vector<core::TdxType*> typeTable;
    std::unordered_map<std::string, core::TdxType*> subTypeMap;
    std::vector<core::TdxTypePtr> ownedTypes;
};

}  // namespace tdx::io
