#pragma once
// How the game's logical screen is fitted into the window, as an integer.

#include <string>

namespace com::tessary::graphics {

class ScaleMode {
public:
    ScaleMode() = delete;

    static constexpr int NO_SCALING = 0;
    static constexpr int FULLSCREEN = 1;
    static constexpr int STRETCH_TO_FIT = 2;
    static constexpr int SCALE_TO_FIT_LETTERBOX = 3;
    static constexpr int SCALE_TO_FIT_FILL = 4;
    static constexpr int SCALE_TO_FIT_FULLSCREEN = 5;

    // Exact, case-sensitive names; any other text gives NO_SCALING.
    static int fromString(const std::string& text);
    // "NO_SCALING" for any value outside the list.
    static std::string toString(int value);
};

}  // namespace com::tessary::graphics
