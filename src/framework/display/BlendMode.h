#pragma once
// Blend mode codes as display objects carry them; a null mode is normal.

#include "runtime/Object.h"

namespace fw {

class BlendMode : public rt::Object {
public:
    static constexpr int ADD = 0;
    static constexpr int ALPHA = 1;
    static constexpr int DARKEN = 2;
    static constexpr int DIFFERENCE = 3;
    static constexpr int ERASE = 4;
    static constexpr int HARDLIGHT = 5;
    static constexpr int INVERT = 6;
    static constexpr int LAYER = 7;
    static constexpr int LIGHTEN = 8;
    static constexpr int MULTIPLY = 9;
    static constexpr int NORMAL = 10;
    static constexpr int OVERLAY = 11;
    static constexpr int SCREEN = 12;
    static constexpr int SHADER = 13;
    static constexpr int SUBTRACT = 14;

    // The code of a mode name ("add", "multiply"...), matched exactly; -1
    // for a name that is none.
    static int fromName(const std::string& name);
    // The code a value stands for: NORMAL for null or an unknown code.
    static int codeOf(const rt::Dynamic& mode);
};

}  // namespace fw
