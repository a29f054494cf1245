#pragma once
// The tool's own 5 by 7 pixel glyphs for printable ASCII; lower-case
// letters share the capitals' pictures.

#include <string>
#include <vector>

namespace bkcontent {

class PixelFont {
public:
    static constexpr int WIDTH = 5, HEIGHT = 7;
    // The character codes that have a glyph, in ascending order.
    static std::vector<int> codes();
    // Seven rows of five characters, '#' for ink; empty for no glyph.
    static std::vector<std::string> glyph(int code);
};

}  // namespace bkcontent
