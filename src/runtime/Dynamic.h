#pragma once
// The dynamic value every script-facing interface carries: attributes,
// actor values, game attributes, messages and data-file values.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace rt {

class Object;
class Array;
class Map;
class Function;
class Record;
class EnumValue;

using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
using MapPtr = std::shared_ptr<Map>;
using FunctionPtr = std::shared_ptr<Function>;
using RecordPtr = std::shared_ptr<Record>;

class Dynamic {
public:
    // Lists, maps, functions, records and enum values are objects held by
    // reference; the kind tells them apart without a cast.
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Object, Function, Array, Map, Record, Enum };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool b) : value_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Dynamic(T i) : value_(static_cast<std::int32_t>(i)) {}
    Dynamic(double f) : value_(f) {}
    Dynamic(float f) : value_(static_cast<double>(f)) {}
    Dynamic(const char* s);
    // Made in place: a text read from a data file is copied once, not copied and moved.
    Dynamic(const std::string& s) : value_(std::in_place_type<std::string>, s) {}
    Dynamic(std::string&& s) : value_(std::in_place_type<std::string>, std::move(s)) {}
    Dynamic(std::string_view s) : value_(std::in_place_type<std::string>, s) {}
    Dynamic(ObjectPtr o);
    template <class T>
        requires(std::is_base_of_v<Object, T> && !std::same_as<T, Object>)
    Dynamic(std::shared_ptr<T> o) : Dynamic(std::static_pointer_cast<Object>(std::move(o))) {}
    // An interface an object implements beside its class (an engine seam)
    // stands for the object behind it; null when no object is behind it.
    template <class T>
        requires(!std::is_base_of_v<Object, T> && std::is_polymorphic_v<T>)
    Dynamic(const std::shared_ptr<T>& o) : Dynamic(std::dynamic_pointer_cast<Object>(o)) {}

    Kind kind() const;
    bool isNull() const { return value_.index() == 0; }
    bool isBool() const { return value_.index() == 1; }
    bool isInt() const { return value_.index() == 2; }
    bool isFloat() const { return value_.index() == 3; }
    // Bool, Int or Float.
    bool isNumeric() const { return value_.index() >= 1 && value_.index() <= 3; }
    bool isString() const { return value_.index() == 4; }
    // Any reference kind: object, function, list, map, record or enum value.
    bool isObject() const { return value_.index() == 5; }
    bool isFunction() const { return kind() == Kind::Function; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isMap() const { return kind() == Kind::Map; }

    // Raw accessors: the value must be of that kind.
    bool boolValue() const { return std::get<bool>(value_); }
    std::int32_t intValue() const { return std::get<std::int32_t>(value_); }
    double floatValue() const { return std::get<double>(value_); }
    const std::string& stringValue() const { return std::get<std::string>(value_); }
    const ObjectPtr& objectValue() const { return std::get<ObjectPtr>(value_); }

    // The reference as the given class, or null when it is none or another class.
    template <class T>
    std::shared_ptr<T> as() const {
        if (!isObject()) return nullptr;
        return std::dynamic_pointer_cast<T>(objectValue());
    }
    ArrayPtr asArray() const;
    MapPtr asMap() const;
    FunctionPtr asFunction() const;

    // Conversions the scripting interface applies.
    // Truncates toward zero; NaN gives 0, out-of-range values clamp.
    std::int32_t toInt() const;
    // null 0, Bool 1/0, text parsed (NaN when it is no number), other objects
    // through their text form.
    double toFloat() const;
    // Numbers are true when not 0, texts and objects when present.
    bool toBool() const;
    // The text form: "12.5", "100", "true", "null", "[a,b]".
    std::string toString() const;

    // Dynamic equality (see Equality.h): what == means between values.
    bool operator==(const Dynamic& other) const;

    // Identity of a reference, for maps keyed by object.
    const Object* identity() const { return isObject() ? objectValue().get() : nullptr; }

private:
    std::variant<std::monostate, bool, std::int32_t, double, std::string, ObjectPtr> value_;
};

}  // namespace rt
