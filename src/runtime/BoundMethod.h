#pragma once
// Callables made from class members looked up by name.

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace rt {

// A method bound to its instance. Two are equal when they name the same
// method of the same object, however they were looked up.
class BoundMethod final : public Function {
public:
    BoundMethod(ObjectPtr target, const MethodInfo* method)
        : Function(FixedName{method->name.c_str()}, method->arity), target_(std::move(target)), method_(method) {}
    bool sameAs(const Function& other) const override;
    std::size_t identityHash() const override;
    const ObjectPtr& target() const { return target_; }
    const MethodInfo* method() const { return method_; }

protected:
    Dynamic invoke(std::vector<Dynamic>& args) override { return method_->invoke(target_.get(), args); }

private:
    ObjectPtr target_;
    const MethodInfo* method_;
};

// A static function; every lookup makes a new one, all equal.
class StaticFunction final : public Function {
public:
    explicit StaticFunction(const MethodInfo* method) : Function(FixedName{method->name.c_str()}, method->arity), method_(method) {}
    bool sameAs(const Function& other) const override;
    std::size_t identityHash() const override;

protected:
    Dynamic invoke(std::vector<Dynamic>& args) override { return method_->invoke(nullptr, args); }

private:
    const MethodInfo* method_;
};

}  // namespace rt
