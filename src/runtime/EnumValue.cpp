/*
 * Names, builds and registers enum values. A value keeps a pointer to its EnumInfo and a
 * constructor index and reads its names through them, so the EnumInfo must outlive it at a fixed
 * address. registerEnum() moves the description into the registry, which holds it by unique_ptr.
 */
#include "runtime/EnumValue.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace rt {

const std::string& EnumValue::constructorName() const {
    return info_->constructors[static_cast<std::size_t>(index_)];
}

std::string EnumValue::toString() const {
    std::string out = info_->shortName + "." + constructorName();
    // A constructor Circle of the enum Shape, holding 2 and 3, gives "Shape.Circle(2,3)".
    if (!params_.empty()) {
        out += "(";
        for (std::size_t i = 0; i < params_.size(); ++i) {
            if (i) out += ",";
            out += params_[i].toString();
        }
        out += ")";
    }
    return out;
}

std::shared_ptr<EnumValue> EnumInfo::create(const std::string& constructorName, std::vector<Dynamic> params) const {
    for (std::size_t i = 0; i < constructors.size(); ++i) {
        if (constructors[i] != constructorName) continue;
        int arity = i < arities.size() ? arities[i] : 0;
        // The first constructor of that name decides: a wrong parameter count ends the search with
        // null.
        if (static_cast<int>(params.size()) != arity) return nullptr;
        if (params.empty()) return singletons[i];
        return std::make_shared<EnumValue>(this, static_cast<int>(i), std::move(params));
    }
    return nullptr;
}

std::shared_ptr<EnumValue> EnumInfo::byIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(singletons.size())) return nullptr;
    return singletons[static_cast<std::size_t>(index)];
}

const EnumInfo& registerEnum(const std::string& fullName, std::vector<std::string> constructors, std::vector<int> arities) {
    EnumInfo info;
    info.fullName = fullName;
    info.shortName = detail::shortNameOf(fullName);
    info.constructors = std::move(constructors);
    info.arities = std::move(arities);
    return ClassRegistry::instance().addEnum(std::move(info));
}

}  // namespace rt
