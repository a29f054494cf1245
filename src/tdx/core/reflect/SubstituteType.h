#pragma once
// A record type rebuilt from a file's stored type information. Its size is
// the stored one, not the sum of its fields, and it makes no views.

#include "tdx/core/ComposedType.h"
#include "tdx/core/reflect/SubstituteField.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace tdx::core::reflect {

class SubstituteType : public ComposedType {
public:
    // No field list (the file lists none) is told apart from an empty one.
    SubstituteType(std::string name, std::string parentName,
                   std::optional<std::vector<std::shared_ptr<SubstituteField>>> fieldList, std::int32_t size);

    const std::string& getParentName() const { return parentName; }
    bool hasFieldList() const { return hasFields; }

    // Resolves the parent and the field types by name; unknown names stay unset.
    void mapTypes(const std::unordered_map<std::string, TdxType*>& typesByName);

private:
    std::string parentName;
    std::vector<std::shared_ptr<SubstituteField>> substituteFields;
    bool hasFields;
};

}  // namespace tdx::core::reflect
