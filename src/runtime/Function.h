#pragma once
// A callable value: a free function, a static function looked up by name, a
// method bound to an instance, or a closure.

#include "runtime/Object.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace rt {

// A name that lives as long as the program (a literal, or a registered
// method's): callables made for every actor's life share it instead of
// copying it.
struct FixedName {
    const char* text;
};

class Function : public Object {
public:
    Function(std::string name, int arity) : owned_(std::move(name)), arity_(arity) {}
    Function(FixedName name, int arity) : fixed_(name.text), arity_(arity) {}

    Dynamic::Kind kind() const override { return Dynamic::Kind::Function; }
    std::string toString() const override { return "<function " + std::string(name()) + ">"; }

    std::string_view name() const { return fixed_ ? std::string_view(fixed_) : std::string_view(owned_); }
    // Number of parameters; missing arguments are passed as null.
    int arity() const { return arity_; }

    // The argument list is lengthened with nulls to the arity in place.
    // Inline: listener walks make this call for every listener.
    Dynamic call(std::vector<Dynamic>& args) {
        if (static_cast<int>(args.size()) < arity_) padToArity(args);
        return invoke(args);
    }
    Dynamic call(std::initializer_list<Dynamic> args);
    Dynamic operator()() { return call({}); }

    // Callable equality: the same function, or the same method bound to the
    // same object, even when the two callables were made apart.
    virtual bool sameAs(const Function& other) const { return this == &other; }
    virtual std::size_t identityHash() const;

protected:
    virtual Dynamic invoke(std::vector<Dynamic>& args) = 0;

private:
    void padToArity(std::vector<Dynamic>& args) const;

    std::string owned_;
    const char* fixed_ = nullptr;
    int arity_;
};

// A closure: equal only to itself.
class Closure final : public Function {
public:
    using Body = std::function<Dynamic(std::vector<Dynamic>&)>;
    Closure(std::string name, int arity, Body body) : Function(std::move(name), arity), body_(std::move(body)) {}

protected:
    Dynamic invoke(std::vector<Dynamic>& args) override { return body_(args); }

private:
    Body body_;
};

// A plain function: equal to every callable made from the same function.
class FreeFunction final : public Function {
public:
    using Pointer = Dynamic (*)(std::vector<Dynamic>&);
    FreeFunction(std::string name, int arity, Pointer fn) : Function(std::move(name), arity), fn_(fn) {}
    bool sameAs(const Function& other) const override;
    std::size_t identityHash() const override;

protected:
    Dynamic invoke(std::vector<Dynamic>& args) override { return fn_(args); }

private:
    Pointer fn_;
};

// A closure over an object through a plain function, for code that makes
// many of them (a generated script's listeners): it costs the build one
// small function rather than a std::function instance. It does not keep the
// object alive (the object owns what it registers); equal only to itself.
class ObjectClosure final : public Function {
public:
    using Body = Dynamic (*)(Object& self, std::vector<Dynamic>& args);
    ObjectClosure(std::string name, int arity, Object& self, Body body)
        : Function(std::move(name), arity), self_(&self), body_(body) {}

protected:
    Dynamic invoke(std::vector<Dynamic>& args) override { return body_(*self_, args); }

private:
    Object* self_;
    Body body_;
};

FunctionPtr makeClosure(std::string name, int arity, Closure::Body body);
FunctionPtr makeObjectClosure(std::string name, int arity, Object& self, ObjectClosure::Body body);
FunctionPtr makeFunction(std::string name, int arity, FreeFunction::Pointer fn);

}  // namespace rt
