#pragma once
// The tool's one autotile layout. A source frame is 2 tiles across and 3
// down: top left an island tile (border all round), top right the four
// inner corners, below them a 2 by 2 block with a border round its outside.
// Each quarter of a tile is taken from there by which of its two sides and
// its corner neighbour break the autotile, giving the corner sets and the
// 256 pattern flags of the format; corner sets are numbered in order of
// first use, so a pattern's flag is also its animation index.

#include "bkcontent/Canvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bkcontent {

class AutotileLayout {
public:
    static constexpr int ACROSS = 2, DOWN = 3;
    // Neighbour bits of a pattern.
    static constexpr int CORNER_TL = 1, CORNER_TR = 2, CORNER_BR = 4, CORNER_BL = 8;
    static constexpr int SIDE_L = 16, SIDE_T = 32, SIDE_R = 64, SIDE_B = 128;

    struct Point {
        double x, y;
        bool operator==(const Point&) const = default;
    };
    // Top-left, top-right, bottom-left, bottom-right pieces in half tiles.
    using Corners = std::array<Point, 4>;

    // Distinct corner sets in order of first use over patterns 0 to 255.
    static const std::vector<Corners>& corners();
    // Entry i: index into corners() of pattern i.
    static const std::vector<int>& flags();

    // The pattern of a cell given a test for "the neighbour at (dc, dr)
    // breaks the autotile".
    template <typename Breaks>
    static int pattern(Breaks breaks) {
        int p = 0;
        if (breaks(-1, -1)) p |= CORNER_TL;
        if (breaks(1, -1)) p |= CORNER_TR;
        if (breaks(1, 1)) p |= CORNER_BR;
        if (breaks(-1, 1)) p |= CORNER_BL;
        if (breaks(-1, 0)) p |= SIDE_L;
        if (breaks(0, -1)) p |= SIDE_T;
        if (breaks(1, 0)) p |= SIDE_R;
        if (breaks(0, 1)) p |= SIDE_B;
        return p;
    }

    // Draws one source frame at (x, y), tiles tw by th at scale 1.
    static void drawFrame(Canvas& canvas, double x, double y, double tw, double th, std::uint32_t fill,
                          std::uint32_t border);
    // The island picture alone, for the tileset sheet.
    static void drawIsland(Canvas& canvas, double x, double y, double tw, double th, std::uint32_t fill,
                           std::uint32_t border);
};

}  // namespace bkcontent
