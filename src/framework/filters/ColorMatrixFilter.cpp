/*
 * Turns a script-side number list into a fixed array of 20 doubles and runs single pixels through
 * it. values() reads the list afresh on each call, and its result is what apply() takes, so one
 * snapshot can serve many pixels.
 */
#include "framework/filters/ColorMatrixFilter.h"

#include "runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
constexpr std::array<double, 20> kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrixFilter::ColorMatrixFilter(rt::ArrayPtr m) : matrix(std::move(m)) {}

rt::ArrayPtr ColorMatrixFilter::set_matrix(rt::ArrayPtr m) {
    matrix = std::move(m);
    return matrix;
}

std::array<double, 20> ColorMatrixFilter::values() const {
    std::array<double, 20> out = kIdentity;
    if (!matrix) return out;
    // Stops at the shorter of the two lengths: entries past the 20th are ignored, and a short list
    // keeps the identity's numbers for the rest.
    for (std::size_t i = 0; i < out.size() && static_cast<int>(i) < matrix->length(); ++i) {
        out[i] = matrix->get(static_cast<int>(i)).toFloat();
        // A NaN entry counts as 0, because std::lround has no defined result for NaN.
        if (std::isnan(out[i])) out[i] = 0;
    }
    return out;
}

std::uint32_t ColorMatrixFilter::apply(const std::array<double, 20>& m, std::uint32_t argb) {
    double a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    auto ch = [&](int row) {
        const double* k = &m[static_cast<std::size_t>(row) * 5];
        // Alpha is the fourth factor although it is the pixel's top byte. With the row 1, 0, 0, 0,
        // 50 a red of 220 gives 270, which is clamped to 255.
        double v = k[0] * r + k[1] * g + k[2] * b + k[3] * a + k[4];
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return (ch(3) << 24) | (ch(0) << 16) | (ch(1) << 8) | ch(2);
}

// The clone gets the same list pointer, so a change to the list's entries shows in both filters.
std::shared_ptr<ColorMatrixFilter> ColorMatrixFilter::clone() const { return std::make_shared<ColorMatrixFilter>(matrix); }

static const bool registered = rt::ClassBuilder<ColorMatrixFilter>("openfl.filters.ColorMatrixFilter")
                                   .constructor<rt::ArrayPtr>()
                                   .field<&ColorMatrixFilter::matrix>("matrix")
                                   .method<&ColorMatrixFilter::clone>("clone")
                                   .done();

}  // namespace fw
