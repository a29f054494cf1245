#pragma once
// Alignment values of a label; any other value aligns left.

namespace com::tessary::graphics::fonts {

class TextAlign {
public:
    TextAlign() = delete;

    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int CENTER = 3;
};

}  // namespace com::tessary::graphics::fonts
