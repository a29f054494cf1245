/*
 * Holds the shared scale objects and translates between them and their names. Code that compares
 * scales by identity depends on fromString handing out these same objects.
 */
#include "com/tessary/graphics/Scale.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

const ScalePtr Scale::_1X = std::make_shared<Scale>(1.0);
const ScalePtr Scale::_1_5X = std::make_shared<Scale>(1.5);
const ScalePtr Scale::_2X = std::make_shared<Scale>(2.0);
const ScalePtr Scale::_3X = std::make_shared<Scale>(3.0);
const ScalePtr Scale::_4X = std::make_shared<Scale>(4.0);

// Matching is exact, so "2X" or "2.0x" falls through to _1X.
ScalePtr Scale::fromString(const std::string& text) {
    if (text == "1.5x") return _1_5X;
    if (text == "1x") return _1X;
    if (text == "2x") return _2X;
    if (text == "3x") return _3X;
    if (text == "4x") return _4X;
    return _1X;
}

// Comparing with == works because all five factors are exact in binary. A value of 2.5 gives "".
std::string Scale::toString() const {
    if (value == 1) return "1x";
    if (value == 1.5) return "1.5x";
    if (value == 2) return "2x";
    if (value == 3) return "3x";
    if (value == 4) return "4x";
    return "";
}

// An object built through this constructor is new: one made with 2.0 is not _2X by identity.
static const bool registered = rt::ClassBuilder<Scale>("com.tessary.graphics.Scale")
                                   .constructor<double>()
                                   .field<&Scale::value>("value")
                                   .staticMethod<&Scale::fromString>("fromString")
                                   .done();

}  // namespace com::tessary::graphics
