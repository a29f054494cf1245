#pragma once
// A numbered set of types: the index of a type is its typecode in files.
// Every set starts with the basic types and the three header types
// (typecodes 0 to 8); a subclass appends its record types in addTypes and
// calls build() from its constructor.

#include "tdx/core/TdxType.h"

#include <unordered_map>
#include <vector>

namespace tdx::core {

class TdxTypedefSet {
public:
    TdxTypedefSet();
    virtual ~TdxTypedefSet() = default;
    TdxTypedefSet(const TdxTypedefSet&) = delete;
    TdxTypedefSet& operator=(const TdxTypedefSet&) = delete;

    // boolean, integer, float, string, list, dynamic, TdxHeader,
    // TdxTypeInfo, TdxFieldInfo.
    static const std::vector<TdxTypePtr>& basicTypes();

    virtual void addTypes();
    virtual std::int32_t getHash() const;

    // Null outside the set.
    TdxType* getType(std::int32_t typecode) const;
    // 0 (the typecode of "boolean") for a type not in the set.
    std::int32_t getTypecode(const TdxType* type) const;
    const std::vector<TdxTypePtr>& getTypes() const { return types; }

protected:
    // Starts again from the basic types, runs addTypes and numbers them.
    void build();

    std::vector<TdxTypePtr> types;
    std::unordered_map<const TdxType*, std::int32_t> typecodes;

private:
    void index();
};

}  // namespace tdx::core
