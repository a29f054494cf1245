/*
 * Turns the 256 neighbour patterns into sets of quarter-tile pieces and paints the source frame
 * those pieces are cut from. The tables are built once, on first use, and shared by both
 * accessors. The piece positions and drawFrame describe the same picture, so a change to one needs
 * the same change in the other.
 */
#include "bkcontent/AutotileLayout.h"

#include <algorithm>

namespace bkcontent {

namespace {

// The piece for one quarter (dx, dy: 0 left/top, 1 right/bottom).
AutotileLayout::Point piece(int dx, int dy, bool sideH, bool sideV, bool corner) {
    // Positions count half tiles in a frame 4 wide and 6 high. A right quarter at the top (1, 0)
    // with only its side broken gives {3, 3}, the right edge of the block. The corner matters only
    // when neither side breaks.
    const double x = dx, y = dy;
    if (sideH && sideV) return {x, y};                      // island corner
    if (sideH) return {dx == 0 ? 0.0 : 3.0, 3.0 + y};       // left or right border
    if (sideV) return {1.0 + x, dy == 0 ? 2.0 : 5.0};       // top or bottom border
    if (corner) return {2.0 + x, y};                        // inner corner
    return {1.0 + x, 3.0 + y};                              // inside
}

struct Tables {
    std::vector<AutotileLayout::Corners> corners;
    std::vector<int> flags;
};

const Tables& tables() {
    static const Tables t = [] {
        using L = AutotileLayout;
        Tables out;
        for (int p = 0; p < 256; ++p) {
            auto b = [p](int bit) { return (p & bit) != 0; };
            L::Corners c = {piece(0, 0, b(L::SIDE_L), b(L::SIDE_T), b(L::CORNER_TL)),
                            piece(1, 0, b(L::SIDE_R), b(L::SIDE_T), b(L::CORNER_TR)),
                            piece(0, 1, b(L::SIDE_L), b(L::SIDE_B), b(L::CORNER_BL)),
                            piece(1, 1, b(L::SIDE_R), b(L::SIDE_B), b(L::CORNER_BR))};
            // Equal sets share one index. Patterns 0 to 15 differ, but 16 and 17 both get index
            // 16, as a broken left side hides the top-left corner bit.
            auto it = std::find(out.corners.begin(), out.corners.end(), c);
            if (it == out.corners.end()) {
                out.flags.push_back(static_cast<int>(out.corners.size()));
                out.corners.push_back(c);
            } else {
                out.flags.push_back(static_cast<int>(it - out.corners.begin()));
            }
        }
        return out;
    }();
    return t;
}

// An eighth of the tile width, at least 2: a width of 32 gives 4, a width of 8 gives 2. Heights
// use the same value.
double borderOf(double tw) { return std::max(2.0, tw / 8.0); }

}  // namespace

const std::vector<AutotileLayout::Corners>& AutotileLayout::corners() { return tables().corners; }
const std::vector<int>& AutotileLayout::flags() { return tables().flags; }

void AutotileLayout::drawIsland(Canvas& c, double x, double y, double tw, double th, std::uint32_t fill,
                                std::uint32_t border) {
    const double b = borderOf(tw);
    c.fill(x, y, tw, th, border);
    c.fill(x + b, y + b, tw - 2 * b, th - 2 * b, fill);
}

void AutotileLayout::drawFrame(Canvas& c, double x, double y, double tw, double th, std::uint32_t fill,
                               std::uint32_t border) {
    const double b = borderOf(tw);
    drawIsland(c, x, y, tw, th, fill, border);
    // Inner corners: filled, with a border notch in each corner.
    c.fill(x + tw, y, tw, th, fill);
    c.fill(x + tw, y, b, b, border);
    c.fill(x + 2 * tw - b, y, b, b, border);
    c.fill(x + tw, y + th - b, b, b, border);
    c.fill(x + 2 * tw - b, y + th - b, b, b, border);
    // The 2 by 2 block.
    c.fill(x, y + th, 2 * tw, 2 * th, border);
    c.fill(x + b, y + th + b, 2 * tw - 2 * b, 2 * th - 2 * b, fill);
}

}  // namespace bkcontent
