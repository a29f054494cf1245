#pragma once
// By-name access to observer references: a std::weak_ptr or rt::WeakRef
// member reads as its object while that lives and as null after; a write
// keeps the object without owning it. Include it beside ClassBuilder.h.

#include "runtime/Convert.h"
#include "runtime/WeakRef.h"

#include <memory>

namespace rt {

template <class T>
struct Convert<std::weak_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>>> {
    static constexpr FieldType type = FieldType::Object;
    static Dynamic to(const std::weak_ptr<T>& v) {
        auto p = v.lock();
        return p ? Dynamic(std::move(p)) : Dynamic();
    }
    static std::weak_ptr<T> from(const Dynamic& v) { return v.as<T>(); }
};

template <class T>
struct Convert<WeakRef<T>, std::enable_if_t<std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>>> {
    static constexpr FieldType type = FieldType::Object;
    static Dynamic to(const WeakRef<T>& v) { return Convert<std::weak_ptr<T>>::to(v.weak()); }
    static WeakRef<T> from(const Dynamic& v) { return WeakRef<T>(v.as<T>()); }
};

}  // namespace rt
