/*
 * Builds colour filters for scripts in two ways. Grayscale, negative and sepia copy a fixed table
 * of 20 numbers into a filter, while brightness, saturation, hue and tint adjust a fresh
 * ColorMatrix and ask it for its filter. Nothing is shared between calls.
 */
#include "com/tessary/behavior/ScriptFilters.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/utils/ColorMatrix.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

#include <array>

namespace com::tessary::behavior {

namespace {

using Matrix = std::array<double, 20>;

// Rows red, green, blue, alpha: four factors and an offset (0-255) each.
constexpr Matrix kGrayscale = {0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0};
// Each colour is turned round within 0-255: red 200 becomes -200 + 255 = 55. Alpha is kept.
constexpr Matrix kNegative = {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0};
// The factors of each row add up to 1, so a grey keeps its level before the offsets warm it: 100,
// 100, 100 becomes 130, 120, 100.
constexpr Matrix kSepia = {0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0};

// The numbers go into a new list each time, so no two filters hold the same one.
ScriptFilters::FilterPtr fixed(const Matrix& m) {
    auto list = rt::Array::make();
    for (double v : m) list->push(v);
    return std::make_shared<fw::ColorMatrixFilter>(list);
}

std::shared_ptr<utils::ColorMatrix> identity() { return std::make_shared<utils::ColorMatrix>(); }

}  // namespace

// The factors add up to 1.5, so the result is brighter than an average: grey 100 becomes 150, and
// greys from 170 up reach 255.
ScriptFilters::FilterPtr ScriptFilters::createGrayscaleFilter() { return fixed(kGrayscale); }

ScriptFilters::FilterPtr ScriptFilters::createNegativeFilter() { return fixed(kNegative); }

ScriptFilters::FilterPtr ScriptFilters::createSepiaFilter() { return fixed(kSepia); }

// The amount is a percentage: 50 is passed on as 0.5.
ScriptFilters::FilterPtr ScriptFilters::createBrightnessFilter(double amount) { return identity()->adjustBrightness(amount / 100)->getFilter(); }

ScriptFilters::FilterPtr ScriptFilters::createSaturationFilter(double amount) { return identity()->adjustSaturation(amount / 100)->getFilter(); }

// Unlike the two amounts above, the hue is passed on undivided.
ScriptFilters::FilterPtr ScriptFilters::createHueFilter(double h) { return identity()->adjustHue(h)->adjustSaturation(1)->getFilter(); }

ScriptFilters::FilterPtr ScriptFilters::createTintFilter(int color, std::optional<double> amount) {
    // The amount is a fraction, not a percentage; leaving it out means 1.0.
    return identity()->colorize(color, amount.value_or(1.0))->getFilter();
}

void ScriptFilters::declareStatics(rt::ClassBuilder<Script>& table) {
    table.staticMethod<&ScriptFilters::createGrayscaleFilter>("createGrayscaleFilter")
        .staticMethod<&ScriptFilters::createSepiaFilter>("createSepiaFilter")
        .staticMethod<&ScriptFilters::createNegativeFilter>("createNegativeFilter")
        .staticMethod<&ScriptFilters::createBrightnessFilter>("createBrightnessFilter")
        .staticMethod<&ScriptFilters::createSaturationFilter>("createSaturationFilter")
        .staticMethod<&ScriptFilters::createHueFilter>("createHueFilter")
        .staticMethod<&ScriptFilters::createTintFilter>("createTintFilter");
}

}  // namespace com::tessary::behavior
