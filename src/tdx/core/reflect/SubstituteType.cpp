/*
 * Rebuilds a record type in two steps: the constructor keeps names, and mapTypes later turns them
 * into pointers.
 */
#include "tdx/core/reflect/SubstituteType.h"

namespace tdx::core::reflect {

SubstituteType::SubstituteType(std::string name_, std::string parentName_,
                               std::optional<std::vector<std::shared_ptr<SubstituteField>>> fieldList,
                               std::int32_t size_)
    : ComposedType(std::move(name_)), parentName(std::move(parentName_)), hasFields(fieldList.has_value()) {
    size = size_;
    if (fieldList) {
        substituteFields = std::move(*fieldList);
        // Both lists share the same field objects, so types set in mapTypes show in the base
        // class's list too.
        fields.assign(substituteFields.begin(), substituteFields.end());
    }
}

void SubstituteType::mapTypes(const std::unordered_map<std::string, TdxType*>& typesByName) {
    auto it = typesByName.find(parentName);
    // A parent that is not a record type also gives null, through the cast.
    parent = it == typesByName.end() ? nullptr : dynamic_cast<ComposedType*>(it->second);
    for (const auto& f : substituteFields) {
        auto ft = typesByName.find(f->getTypeName());
        f->setType(ft == typesByName.end() ? nullptr : ft->second);
    }
}

}  // namespace tdx::core::reflect
