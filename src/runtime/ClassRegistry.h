#pragma once
// Every class and enum registered under its full name at start-up
// ("com.tessary.behavior.SceneScript"), created and reflected by name.

#include "runtime/ClassInfo.h"

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace rt {

struct EnumInfo;

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Registers a class; a second registration of a name replaces the first.
    const ClassInfo& add(ClassInfo info, std::type_index type);
    const EnumInfo& addEnum(EnumInfo info);

    // Null when the name is unknown.
    const ClassInfo* resolveClass(const std::string& fullName) const;
    const EnumInfo* resolveEnum(const std::string& fullName) const;
    const ClassInfo* classOf(std::type_index type) const;
    // The same for a type's own record, remembered by its address.
    const ClassInfo* classOf(const std::type_info& type) const;

    // Null when the class is unknown or cannot be made that way.
    ObjectPtr createInstance(const std::string& fullName, std::vector<Dynamic>& args) const;
    ObjectPtr createEmptyInstance(const std::string& fullName) const;

    std::vector<std::string> classNames() const;

private:
    ClassRegistry() = default;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, const ClassInfo*> byName_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::string, const EnumInfo*> enumsByName_;
};

}  // namespace rt
