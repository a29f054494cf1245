#include "com/tessary/utils/ColorDeficiencyTypes.h"

namespace com::tessary::utils {

namespace {
// Weights of input red, green, blue for the red, green and blue outputs.
constexpr double kMixes[8][3][3] = {
    {{0.567, 0.433, 0}, {0.558, 0.442, 0}, {0, 0.242, 0.758}},          // Protanopia
    {{0.817, 0.183, 0}, {0.333, 0.667, 0}, {0, 0.125, 0.875}},          // Protanomaly
    {{0.625, 0.375, 0}, {0.7, 0.3, 0}, {0, 0.3, 0.7}},                  // Deuteranopia
    {{0.8, 0.2, 0}, {0.258, 0.742, 0}, {0, 0.142, 0.858}},              // Deuteranomaly
    {{0.95, 0.05, 0}, {0, 0.433, 0.567}, {0, 0.475, 0.525}},            // Tritanopia
    {{0.967, 0.033, 0}, {0, 0.733, 0.267}, {0, 0.183, 0.817}},          // Tritanomaly
    {{0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}},  // Achromatopsia
    {{0.618, 0.32, 0.062}, {0.163, 0.775, 0.062}, {0.163, 0.32, 0.516}},    // Achromatomaly
};
}  // namespace

const rt::EnumInfo& ColorDeficiencyTypes::info() {
    static const rt::EnumInfo& info = rt::registerEnum(
        "com.tessary.utils.ColorDeficiencyTypes", {"Protanopia", "Protanomaly", "Deuteranopia", "Deuteranomaly",
                                                   "Tritanopia", "Tritanomaly", "Achromatopsia", "Achromatomaly"});
    return info;
}

std::shared_ptr<rt::EnumValue> ColorDeficiencyTypes::value(Kind kind) {
    return info().byIndex(static_cast<int>(kind));
}

bool ColorDeficiencyTypes::operationMatrix(int index, std::array<double, 20>& out) {
    if (index < 0 || index >= 8) return false;
    out.fill(0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[static_cast<std::size_t>(row * 5 + col)] = kMixes[index][row][col];
    out[18] = 1;  // alpha keeps itself
    return true;
}

namespace {
// Registered at start-up like every class, not on first use.
[[maybe_unused]] const bool registered = (ColorDeficiencyTypes::info(), true);
}  // namespace

}  // namespace com::tessary::utils
