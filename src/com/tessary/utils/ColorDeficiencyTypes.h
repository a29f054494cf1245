#pragma once
// The colour-vision deficiencies a colour matrix can simulate. By name they
// are the enum "com.tessary.utils.ColorDeficiencyTypes", whose values read
// "ColorDeficiencyTypes.Protanopia" and so on.

#include "runtime/EnumValue.h"

#include <array>
#include <memory>

namespace com::tessary::utils {

class ColorDeficiencyTypes {
public:
    enum class Kind { Protanopia, Protanomaly, Deuteranopia, Deuteranomaly, Tritanopia, Tritanomaly, Achromatopsia,
                      Achromatomaly };

    ColorDeficiencyTypes() = delete;

    static const rt::EnumInfo& info();
    // The shared enum value of a kind.
    static std::shared_ptr<rt::EnumValue> value(Kind kind);
    // The 20-value channel mix of the kind at `index`, row by row; false
    // for an index that names no kind.
    static bool operationMatrix(int index, std::array<double, 20>& out);
};

}  // namespace com::tessary::utils
