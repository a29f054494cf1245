/*
 * Numbers types in both directions: the vector gives the type for a typecode, and the map gives
 * the typecode for a type. The constructor and build() both start from one shared list of basic
 * types and end in index(), so the two agree until types is changed again.
 */
#include "tdx/core/TdxTypedefSet.h"

#include "tdx/core/TdxTypes.h"
#include "tdx/core/header/TdxFieldInfo.h"
#include "tdx/core/header/TdxHeader.h"
#include "tdx/core/header/TdxTypeInfo.h"

namespace tdx::core {

const std::vector<TdxTypePtr>& TdxTypedefSet::basicTypes() {
    static const std::vector<TdxTypePtr> basic = [] {
        // The three header descriptors must exist before the vector below copies their pointers,
        // or it would hold nulls for good.
        header::TdxHeader::initializeType();
        header::TdxTypeInfo::initializeType();
        header::TdxFieldInfo::initializeType();
        return std::vector<TdxTypePtr>{TdxTypes::BOOLEAN,
                                       TdxTypes::INTEGER,
                                       TdxTypes::FLOAT,
                                       TdxTypes::STRING,
                                       TdxTypes::LIST,
                                       TdxTypes::DYNAMIC,
                                       header::TdxHeader::TDX_HEADER,
                                       header::TdxTypeInfo::TDX_TYPE_INFO,
                                       header::TdxFieldInfo::TDX_FIELD_INFO};
    }();
    return basic;
}

// A virtual call here would not reach a subclass's addTypes, so this numbers the basic types
// alone.
TdxTypedefSet::TdxTypedefSet() : types(basicTypes()) { index(); }

void TdxTypedefSet::addTypes() {}

std::int32_t TdxTypedefSet::getHash() const { return 0; }

void TdxTypedefSet::build() {
    types = basicTypes();
    addTypes();
    index();
}

void TdxTypedefSet::index() {
    typecodes.clear();
    // A type listed twice keeps its last index in the map, though getType answers for both.
    for (std::size_t i = 0; i < types.size(); ++i) typecodes[types[i].get()] = static_cast<std::int32_t>(i);
}

TdxType* TdxTypedefSet::getType(std::int32_t typecode) const {
    if (typecode < 0 || static_cast<std::size_t>(typecode) >= types.size()) return nullptr;
    return types[static_cast<std::size_t>(typecode)].get();
}

std::int32_t TdxTypedefSet::getTypecode(const TdxType* type) const {
    auto it = typecodes.find(type);
    return it == typecodes.end() ? 0 : it->second;
}

}  // namespace tdx::core
