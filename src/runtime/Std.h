#pragma once
// Number and text conversions of the scripting interface.

#include "runtime/Dynamic.h"

#include <cstdint>
#include <string>

namespace rt {

class Std {
public:
    // The leading number of the text ("12.5px" -> 12.5), NaN when there is none.
    static double parseFloat(const std::string& text);
    // The leading integer (decimal, or hexadecimal after "0x"); null when none.
    static Dynamic parseInt(const std::string& text);
    // Truncates toward zero; NaN gives 0, values beyond the 32-bit range clamp.
    static std::int32_t toInt(double value);
    // At most 15 significant digits, whole numbers without a point:
    // "100", "12.5", "0", "NaN", "Infinity".
    static std::string floatToString(double value);
    static std::string string(const Dynamic& value) { return value.toString(); }
};

}  // namespace rt
