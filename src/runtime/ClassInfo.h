#pragma once
// What the class registry knows of one class: names, base, interfaces,
// factories, and its fields, methods and statics in declaration order.

#include "runtime/Object.h"

#include <string>
#include <vector>

namespace rt {

enum class FieldType : std::uint8_t { Dynamic, Bool, Int, Float, String, Object };

struct FieldInfo {
    std::string name;
    FieldType type;
    Dynamic (*get)(Object& self);
    // Converts to the field's type and returns the stored value.
    Dynamic (*set)(Object& self, const Dynamic& value);
};

struct MethodInfo {
    std::string name;
    int arity;
    // `self` is null for static functions; `args` holds at least `arity` values.
    Dynamic (*invoke)(Object* self, std::vector<Dynamic>& args);
};

struct StaticInfo {
    std::string name;
    Dynamic (*get)();
    // Null for a read-only static.
    Dynamic (*set)(const Dynamic& value);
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
};

}  // namespace rt
