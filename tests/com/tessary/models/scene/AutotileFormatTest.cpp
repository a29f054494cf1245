// Numbering of an autotile format's corner sets.

#include "com/tessary/models/scene/AutotileFormat.h"
#include "com/tessary/models/scene/Corners.h"

#include <gtest/gtest.h>

namespace {

using namespace com::tessary::models::scene;

// Position 0 holds a, so a gets number 0 and b, first met at position 1, gets number 1. In both
// formats here the default index equals the number of the set at position 255. Positions outside
// the table, such as 256 and -1, give 0.
TEST(AutotileFormatTest, CornerSetsAreNumberedInOrderOfFirstUse) {
    auto a = std::make_shared<Corners>(), b = std::make_shared<Corners>();
    std::vector<CornersPtr> corners(256, b);
    for (int i = 0; i < 256; i += 3) corners[static_cast<std::size_t>(i)] = a;
    corners[255] = a;
    AutotileFormat f("f", 2, 6, 4, corners);
    EXPECT_EQ(f.autotileArrayLength, 2);
    EXPECT_EQ(f.indexOf(0), 0);
    EXPECT_EQ(f.indexOf(1), 1);
    EXPECT_EQ(f.indexOf(3), 0);
    EXPECT_EQ(f.defaultAnimationIndex, 0);
    ASSERT_EQ(f.animCorners.size(), 2u);
    EXPECT_EQ(f.animCorners[0], a);
    EXPECT_EQ(f.animCorners[1], b);
    EXPECT_EQ(f.indexOf(256), 0);
    EXPECT_EQ(f.indexOf(-1), 0);
    // Equal points in two objects are two sets.
    std::vector<CornersPtr> twins(256, a);
    twins[255] = std::make_shared<Corners>(*a);
    AutotileFormat g("g", 3, 1, 1, twins);
    EXPECT_EQ(g.autotileArrayLength, 2);
    EXPECT_EQ(g.defaultAnimationIndex, 1);
}

// Whole coordinates are printed without a decimal part, and 0.5 keeps its own.
TEST(AutotileFormatTest, CornersText) {
    Corners c({0, 1}, {2, 0}, {0.5, 1}, {3, 1});
    EXPECT_EQ(c.toString(), "TL: (x=0, y=1), TR: (x=2, y=0), BL: (x=0.5, y=1), BR: (x=3, y=1)");
}

}  // namespace
