#pragma once
// A value of a registered enum. Constructors without parameters are shared
// instances, so equality by identity holds between them.

#include "runtime/Object.h"

#include <string>
#include <vector>

namespace rt {

struct EnumInfo;

class EnumValue final : public Object {
public:
    EnumValue(const EnumInfo* info, int index, std::vector<Dynamic> params)
        : info_(info), index_(index), params_(std::move(params)) {}

    Dynamic::Kind kind() const override { return Dynamic::Kind::Enum; }
    // "ColorDeficiencyTypes.Protanopia"
    std::string toString() const override;

    const EnumInfo& enumInfo() const { return *info_; }
    int index() const { return index_; }
    const std::string& constructorName() const;
    const std::vector<Dynamic>& params() const { return params_; }

private:
    const EnumInfo* info_;
    int index_;
    std::vector<Dynamic> params_;
};

struct EnumInfo {
    std::string fullName;
    std::string shortName;
    std::vector<std::string> constructors;
    // Number of parameters of each constructor; missing entries mean none.
    std::vector<int> arities;
    std::vector<std::shared_ptr<EnumValue>> singletons;

    // The value of a constructor by name, or null when the name is unknown or
    // the parameters do not match its arity. Parameter-less constructors give
    // their shared instance.
    std::shared_ptr<EnumValue> create(const std::string& constructorName, std::vector<Dynamic> params = {}) const;
    std::shared_ptr<EnumValue> byIndex(int index) const;
};

// Registers an enum with its constructors in order; returns it.
const EnumInfo& registerEnum(const std::string& fullName, std::vector<std::string> constructors, std::vector<int> arities = {});

}  // namespace rt
