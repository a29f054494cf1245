#pragma once
// What the class registry knows of one class: names, base, interfaces,
// factories, and its fields, methods and statics in declaration order.

#include "runtime/Object.h"

#include <string>
#include <vector>

namespace rt {

enum class FieldType : std::uint8_t { Dynamic, Bool, Int, Float, String, Object };

// A member's accessor: either a function of its own, or the one function a
// class has for all its members of that kind, given the member's slot. The
// second keeps a class of many members to a few functions (see
// ClassBuilder::fieldTable).
template <class R, class... A>
class MemberCall {
public:
    using Direct = R (*)(A...);
    using BySlot = R (*)(int slot, A...);
    MemberCall(Direct direct = nullptr) : direct_(direct) {}
    MemberCall(BySlot bySlot, int slot) : bySlot_(bySlot), slot_(slot) {}

    R operator()(A... args) const { return direct_ ? direct_(args...) : bySlot_(slot_, args...); }
    explicit operator bool() const { return direct_ || bySlot_; }

private:
    Direct direct_ = nullptr;
    BySlot bySlot_ = nullptr;
    int slot_ = 0;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    MemberCall<Dynamic, Object&> get;
    // Converts to the field's type and returns the stored value.
    MemberCall<Dynamic, Object&, const Dynamic&> set;
};

struct MethodInfo {
    std::string name;
    int arity;
    // `self` is null for static functions; `args` holds at least `arity` values.
    MemberCall<Dynamic, Object*, std::vector<Dynamic>&> invoke;
};

struct StaticInfo {
    std::string name;
    Dynamic (*get)();
    // Null for a read-only static.
    Dynamic (*set)(const Dynamic& value);
    // False for a constant the class lists among its statics but does not
    // hand out by name (see ClassBuilder::listedConstant).
    bool served = true;
};

// Result of a by-name static lookup: whether the name exists, and its value
// (a new callable for a static function).
struct StaticLookup {
    bool found = false;
    Dynamic value;
};

class ClassInfo {
public:
    std::string fullName;
    std::string shortName;
    std::string baseName;
    std::vector<std::string> interfaces;
    int constructorArity = 0;
    ObjectPtr (*construct)(std::vector<Dynamic>& args) = nullptr;
    // Makes an instance without running the constructor's logic: fields
    // null, 0 or false. Used by the deep copy and the save slot.
    ObjectPtr (*constructEmpty)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<MethodInfo> staticMethods;
    std::vector<StaticInfo> statics;

    const ClassInfo* base() const;
    // Own members first, then the base class's.
    const FieldInfo* findField(const std::string& name) const;
    const MethodInfo* findMethod(const std::string& name) const;
    // This class, a base class or an implemented interface of either.
    bool isA(const std::string& className) const;

    // Lengthens `args` in place with nulls to the constructor's arity.
    ObjectPtr create(std::vector<Dynamic>& args) const;
    ObjectPtr createEmpty() const;

    StaticLookup getStatic(const std::string& name) const;
    // False when the name is no writable static.
    bool setStatic(const std::string& name, const Dynamic& value) const;
    // A static function by name, or null.
    FunctionPtr getStaticFunction(const std::string& name) const;

    void listFieldNames(Array& out) const;
    // The class's own static names, fields and constants then functions,
    // each in declaration order; unserved constants included.
    void listStaticNames(Array& out) const;
};

}  // namespace rt
