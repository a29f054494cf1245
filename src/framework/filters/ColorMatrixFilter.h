#pragma once
// A colour matrix filter: 20 numbers, rows R, G, B, A of four factors and an
// offset (0-255). The filter keeps the list it was given, so a later rewrite
// of that list shows on the next frame.

#include "runtime/Array.h"
#include "runtime/Object.h"

#include <array>
#include <cstdint>

namespace fw {

class ColorMatrixFilter : public rt::Object {
public:
    explicit ColorMatrixFilter(rt::ArrayPtr matrix = nullptr);

    rt::ArrayPtr matrix;

    rt::ArrayPtr get_matrix() const { return matrix; }
    rt::ArrayPtr set_matrix(rt::ArrayPtr m);

    // The current 20 values; missing ones read as the identity's.
    std::array<double, 20> values() const;
    // One straight ARGB pixel through the matrix, channels clamped to 0-255.
    static std::uint32_t apply(const std::array<double, 20>& m, std::uint32_t argb);
    std::shared_ptr<ColorMatrixFilter> clone() const;
};

}  // namespace fw
