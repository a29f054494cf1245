#pragma once
// Lays out a TDX data file byte for byte: the header at address 0, records
// and lists where they are allocated, then (on finish) the optional stored
// type information and the string table. Views on a writer write through
// their setters and create operations.

#include "runtime/Dynamic.h"
#include "tdx/core/ComposedType.h"
#include "tdx/core/TdxTypedefSet.h"
#include "tdx/io/ByteBuffer.h"
#include "tdx/io/TdxIO.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tdxwriter {

class TdxWriter : public tdx::io::TdxIO {
public:
    struct FieldInfo {
        std::string name;
        std::string typeName;
        std::int32_t address = 0;
    };
    struct TypeInfo {
        std::string name;
        std::string parent;
        std::int32_t size = 0;
        // None writes a field-list pointer of 0.
        std::optional<std::vector<FieldInfo>> fields;
    };

    // The typecodes and the header's hash come from the set, which must
    // outlive the writer. Make writers with create (views keep them alive).
    explicit TdxWriter(const tdx::core::TdxTypedefSet& set);
    static std::shared_ptr<TdxWriter> create(const tdx::core::TdxTypedefSet& set);

    // Header fields other than the pointers, which finish fills in.
    void setVersion(std::int32_t version);
    void setHash(std::int32_t hash);
    void setRoot(const rt::Dynamic& value);
    // A root of type list holding the list at the address.
    void setRootList(std::int32_t listAddress);
    // A root record of the type at the address.
    void setRootRecord(const tdx::core::ComposedType& type, std::int32_t recordAddress);

    // The string's index; equal texts share one.
    std::int32_t addString(const std::string& text);

    // The record type of that name in the writer's set; raises when none.
    const tdx::core::ComposedType& recordType(const std::string& name) const;
    // A zero-filled record of the named type with the given fields set by
    // name (see setField); its address.
    std::int32_t writeRecord(const std::string& typeName,
                             const std::vector<std::pair<std::string, rt::Dynamic>>& fields);

    // Values for dynamic fields and lists of dynamic values: a reference to
    // the record of the named type at the address, and to the list there.
    rt::Dynamic recordRef(const std::string& typeName, std::int32_t address);
    rt::Dynamic listRef(std::int32_t listAddress);

    // Space for one record of the type, zero-filled; its address.
    std::int32_t allocateRecord(const tdx::core::ComposedType& type);
    // A list record of count elements of the type, zero-filled; its address.
    std::int32_t allocateList(const tdx::core::TdxType& elementType, std::int32_t count);
    // The address of element i of a list made by allocateList.
    std::int32_t elementAt(std::int32_t list, std::int32_t i);
    // A list of basic values (booleans, integers, floats, texts or dynamic values).
    std::int32_t writeList(const tdx::core::TdxType& elementType, const std::vector<rt::Dynamic>& values);

    // Writes a field of a record by name, after its type: a list field takes
    // the list's address (an integer or a list view), a dynamic field any
    // value writeDynamic takes. Raises for an unknown name or an inline record.
    void setField(const tdx::core::ComposedType& type, std::int32_t record, const std::string& field,
                  const rt::Dynamic& value);
    // The absolute address of a field of a record (for inline records).
    std::int32_t fieldAt(const tdx::core::ComposedType& type, std::int32_t record, const std::string& field);

    // Stored type information written by finish, entry k describing typecode k.
    void setStoredTypes(std::vector<TypeInfo> types);
    // The description of every type of a set, as the set lays it out.
    static std::vector<TypeInfo> describe(const tdx::core::TdxTypedefSet& set);

    // Writes the tables and returns the file. The writer is done after it.
    std::vector<std::uint8_t> finish();
    std::shared_ptr<const tdx::io::ByteBuffer> finishBuffer(const std::string& name = "test.tdx");

    void writeInt(std::int32_t address, std::int32_t value) override;
    void writeBool(std::int32_t address, bool value) override;
    void writeFloat(std::int32_t address, double value) override;
    void writeString(std::int32_t address, const std::string& value) override;
    bool isWriter() const override { return true; }
    std::int32_t allocate(std::int32_t size) override;
    void writeTypecode(std::int32_t address, const tdx::core::TdxType* type) override;
    std::string sourceName() const override { return "tdx writer"; }

protected:
    // Neither table is published: the writer's strings and types are looked
    // up each time (texts by index, typecodes in the writer's set).
    const std::string& readStringSlow(std::int32_t address, std::int32_t i) override;
    tdx::core::TdxType* readTypecodeSlow(std::int32_t address, std::int32_t code) override;

private:
    void check(std::int32_t address, std::int32_t width) const;

    const tdx::core::TdxTypedefSet* set;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> strings;
    std::unordered_map<std::string, std::int32_t> stringIndex;
    std::optional<std::vector<TypeInfo>> storedTypes;
};

}  // namespace tdxwriter
