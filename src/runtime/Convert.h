#pragma once
// Conversions between C++ member types and dynamic values, as a by-name write
// or a by-name call applies them: a Float written into an Int truncates, an
// object of the wrong class becomes null.

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace rt {

template <class T, class = void>
struct Convert;

template <>
struct Convert<Dynamic> {
    static constexpr FieldType type = FieldType::Dynamic;
    static Dynamic to(const Dynamic& v) { return v; }
    static Dynamic from(const Dynamic& v) { return v; }
};

template <>
struct Convert<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static Dynamic to(bool v) { return v; }
    static bool from(const Dynamic& v) { return v.toBool(); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldType type = FieldType::Int;
    static Dynamic to(T v) { return Dynamic(static_cast<std::int32_t>(v)); }
    static T from(const Dynamic& v) { return static_cast<T>(v.toInt()); }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldType type = FieldType::Float;
    static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
    static T from(const Dynamic& v) { return static_cast<T>(v.toFloat()); }
};

// Texts cannot be null in C++: null reads as "".
template <>
struct Convert<std::string> {
    static constexpr FieldType type = FieldType::String;
    static Dynamic to(const std::string& v) { return v; }
    static std::string from(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
};

template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>>> {
    static constexpr FieldType type = FieldType::Object;
    static Dynamic to(const std::shared_ptr<T>& v) { return v ? Dynamic(v) : Dynamic(); }
    static std::shared_ptr<T> from(const Dynamic& v) { return v.as<T>(); }
};

template <class T>
using ConvertOf = Convert<std::remove_cvref_t<T>>;

}  // namespace rt
