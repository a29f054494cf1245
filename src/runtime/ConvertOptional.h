#pragma once
// By-name calls of functions with default arguments: a parameter declared
// std::optional<T> receives nothing for a missing or null argument, so the
// function applies its own default. Include it beside ClassBuilder.h.

#include "runtime/Convert.h"

#include <optional>

namespace rt {

template <class T>
struct Convert<std::optional<T>> {
    static constexpr FieldType type = Convert<T>::type;
    static Dynamic to(const std::optional<T>& v) { return v ? Convert<T>::to(*v) : Dynamic(); }
    static std::optional<T> from(const Dynamic& v) {
        if (v.isNull()) return std::nullopt;
        return Convert<T>::from(v);
    }
};

}  // namespace rt
