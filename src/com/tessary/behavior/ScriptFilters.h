#pragma once
// The scripts' colour filters for images and actors: grayscale, negative
// and sepia from fixed matrices, brightness, saturation, hue and tint
// through a colour matrix. Each call makes a new filter. Script's statics
// of the same names forward here.

#include <memory>
#include <optional>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace fw {
class ColorMatrixFilter;
}

namespace com::tessary::behavior {

class Script;

class ScriptFilters {
public:
    using FilterPtr = std::shared_ptr<fw::ColorMatrixFilter>;

    ScriptFilters() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // Each channel becomes half the sum of the three (so brighter), alpha kept.
    static FilterPtr createGrayscaleFilter();
    // 255 minus each colour channel, alpha kept.
    static FilterPtr createNegativeFilter();
    static FilterPtr createSepiaFilter();
    // Percent.
    static FilterPtr createBrightnessFilter(double amount);
    static FilterPtr createSaturationFilter(double amount);
    // Degrees.
    static FilterPtr createHueFilter(double h);
    // 0xRRGGBB; amount 1 when not given.
    static FilterPtr createTintFilter(int color, std::optional<double> amount);
};

}  // namespace com::tessary::behavior
