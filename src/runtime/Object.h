#pragma once
// Base of every value held by reference: class instances, lists, maps,
// records, functions and enum values.

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace rt {

class ClassInfo;
struct FieldInfo;
struct MethodInfo;

// Where a write by name lands, found once for a caller that writes the same
// name over and over (a tween, every step): the class's field or its
// property setter. Empty when the name is the object's own business (a
// record's entries) or unknown: such writes go by name each time.
struct FieldWriter {
    const FieldInfo* field = nullptr;
    const MethodInfo* setter = nullptr;
    explicit operator bool() const { return field || setter; }
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    virtual Dynamic::Kind kind() const { return Dynamic::Kind::Object; }

    // The registered class of the instance's exact type, null when the type
    // was never registered.
    const ClassInfo* getClass() const;

    // The text form: the short class name unless a class says otherwise.
    virtual std::string toString() const;

    // Reflection by name. A field reads as its value, a method as a callable
    // bound to this instance, anything else as null.
    virtual Dynamic getFieldByName(const std::string& name, bool propertyAccess = true);
    // Converts the value to the field's type and returns what was stored;
    // unknown names and methods raise "Invalid field:" + name.
    virtual Dynamic setFieldByName(const std::string& name, const Dynamic& value);
    // What setFieldByName(name, ...) would write through; an object that
    // overrides setFieldByName overrides this too (to give an empty one).
    virtual FieldWriter findWriter(const std::string& name) const;
    // setFieldByName through a writer found on this object; an empty one
    // writes by name.
    Dynamic setField(const FieldWriter& writer, const std::string& name, const Dynamic& value);
    // Appends own fields in declaration order, then the base class's.
    virtual void listFieldNames(Array& out) const;

    ObjectPtr self() { return shared_from_this(); }
};

}  // namespace rt
