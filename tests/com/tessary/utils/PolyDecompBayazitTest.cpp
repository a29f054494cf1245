/*
 * Checks the splitting of polygon outlines into convex pieces, by exact corner lists for small
 * shapes and by convexity plus total area for a larger one. Helpers turn coordinate pairs into
 * shared points, run the decomposition and copy what its callback receives back into pairs.
 * Duplicates are dropped and winding is made uniform on the way, so expected lists can differ from
 * the input. Points are shared objects, so some checks compare pointers instead of coordinates.
 */
#include "com/tessary/utils/PolyDecompBayazit.h"

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace poly_decomp_bayazit_test {

using com::tessary::utils::PolyDecompBayazit;
using com::tessary::utils::PolyDecompBayazitPtr;

namespace {

using XY = std::pair<double, double>;

std::vector<fw::PointPtr> outline(std::initializer_list<XY> xy) {
    std::vector<fw::PointPtr> out;
    for (const XY& p : xy) out.push_back(std::make_shared<fw::Point>(p.first, p.second));
    return out;
}

std::vector<XY> coords(const PolyDecompBayazit& poly) {
    std::vector<XY> out;
    for (const fw::PointPtr& p : poly.points) out.emplace_back(p->x, p->y);
    return out;
}

std::vector<std::vector<XY>> pieces(std::vector<fw::PointPtr> pts) {
    auto poly = std::make_shared<PolyDecompBayazit>(std::move(pts));
    std::vector<std::vector<XY>> out;
    poly->decompose([&out](const PolyDecompBayazitPtr& piece) { out.push_back(coords(*piece)); });
    return out;
}

// Sums the cross products of neighbouring corners and halves them. The sign tells the winding:
// (0,0), (4,0), (4,4), (0,4) gives 16, and the same corners backwards give -16.
double signedArea(const std::vector<XY>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const XY& u = p[i];
        const XY& v = p[(i + 1) % p.size()];
        a += u.first * v.second - v.first * u.second;
    }
    return a / 2;
}

// Tests the turn at each corner, wrapping past the end. A zero cross product passes, so corners in
// a straight line are accepted; a convex outline with negative winding would fail.
bool convex(const std::vector<XY>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const XY& a = p[i];
        const XY& b = p[(i + 1) % p.size()];
        const XY& c = p[(i + 2) % p.size()];
        double cross = (b.first - a.first) * (c.second - a.second) - (c.first - a.first) * (b.second - a.second);
        if (cross < 0) return false;
    }
    return true;
}

// Adding up the areas catches a lost or doubled piece without needing to know where the cuts went.
void expectCoverage(const std::vector<std::vector<XY>>& parts, double outlineArea) {
    double sum = 0;
    for (const auto& part : parts) {
        EXPECT_TRUE(convex(part));
        EXPECT_GT(signedArea(part), 0);
        sum += signedArea(part);
    }
    EXPECT_NEAR(sum, outlineArea, 1e-9);
}

}  // namespace

TEST(PolyDecompBayazitTest, LShapeCutsToTheOnlyVisibleVertex) {
    auto parts = pieces(outline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (std::vector<XY>{{0, 0}, {2, 0}, {2, 1}, {1, 1}}));
    EXPECT_EQ(parts[1], (std::vector<XY>{{1, 1}, {1, 2}, {0, 2}, {0, 0}}));
    // 2 x 1 for the foot plus 1 x 1 for the upright makes 3; the cut from (1,1) to (0,0) leaves
    // 1.5 on either side.
    expectCoverage(parts, 3);
}

TEST(PolyDecompBayazitTest, NotchCutsToAPointOnTheFacingEdge) {
    auto parts = pieces(outline({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (std::vector<XY>{{10, 0}, {10, 10}, {5, 2}, {5, 0}}));
    EXPECT_EQ(parts[1], (std::vector<XY>{{5, 2}, {0, 10}, {0, 0}, {5, 0}}));
    // The new point is one object shared by both pieces.
    auto poly = std::make_shared<PolyDecompBayazit>(outline({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}));
    std::vector<PolyDecompBayazitPtr> got;
    poly->decompose([&got](const PolyDecompBayazitPtr& p) { got.push_back(p); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->points.back(), got[1]->points.back());
    EXPECT_EQ(got[0]->points[0], poly->points[1]);  // outline points are reused
    // The notch is a triangle of base 10 and height 8, so 40 is missing from the 10 x 10 square.
    expectCoverage(parts, 100 - 40);
}

TEST(PolyDecompBayazitTest, ConvexOutlinesComeBackWholeAfterNormalising) {
    // Clockwise on screen is reversed.
    auto cw = outline({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    // The listed order has a signed area of -16; the expected piece runs the other way, which
    // makes it +16.
    auto parts = pieces(cw);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (std::vector<XY>{{4, 0}, {4, 4}, {0, 4}, {0, 0}}));

    // A duplicated corner and a point halfway along a side disappear.
    parts = pieces(outline({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}}));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (std::vector<XY>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));

    // The same object is reported.
    auto poly = std::make_shared<PolyDecompBayazit>(outline({{0, 0}, {4, 0}, {0, 4}}));
    PolyDecompBayazitPtr got;
    poly->decompose([&got](const PolyDecompBayazitPtr& p) { got = p; });
    EXPECT_EQ(got, poly);
}

TEST(PolyDecompBayazitTest, DegenerateOutlinesYieldNothing) {
    EXPECT_TRUE(pieces(outline({{0, 0}, {3, 3}})).empty());
    EXPECT_TRUE(pieces(outline({{0, 0}, {1, 1}, {2, 2}, {5, 5}})).empty());
    EXPECT_TRUE(pieces({}).empty());
    EXPECT_TRUE(pieces(outline({{1, 1}, {1, 1}, {1, 1}})).empty());
    // A self-crossing bow tie must end, whatever it reports.
    auto bow = pieces(outline({{0, 0}, {4, 4}, {4, 0}, {0, 4}}));
    // The two halves of a bow tie wind in opposite directions and cancel to an area of 0, so the
    // total gives no winding to go by.
    EXPECT_LE(bow.size(), 8u);
}

TEST(PolyDecompBayazitTest, NormalisationRules) {
    auto pts = outline({{0, 0}, {0, 0}, {4, 0}, {0, 4}, {0, 0}});
    auto poly = std::make_shared<PolyDecompBayazit>(pts);
    // Of a run of equal points only the last stays; a closing copy of the first goes.
    EXPECT_EQ(coords(*poly), (std::vector<XY>{{0, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(poly->points[0], pts[1]);
    EXPECT_EQ(pts.size(), 5u);  // the caller's list is untouched

    // area gives twice the triangle's surface: the legs are 4 and 4, so 16 rather than 8.
    EXPECT_EQ(PolyDecompBayazit::area(pts[0], pts[2], pts[3]), 16);
    EXPECT_TRUE(PolyDecompBayazit::left(pts[0], pts[2], pts[3]));
    // Passing pts[0] twice makes the area 0, which counts as on the line for both leftOn and
    // rightOn but fails the strict right.
    EXPECT_TRUE(PolyDecompBayazit::leftOn(pts[0], pts[0], pts[3]));
    EXPECT_TRUE(PolyDecompBayazit::rightOn(pts[0], pts[0], pts[3]));
    EXPECT_FALSE(PolyDecompBayazit::right(pts[0], pts[0], pts[3]));
    EXPECT_EQ(PolyDecompBayazit::sqdist(pts[2], pts[3]), 32);

    // The x axis meets the line from (0,4) to (1,-1), y = 4 - 5x, at x = 0.8. The later call uses
    // a level line, which is parallel and gives null.
    auto hit = PolyDecompBayazit::getIntersection(pts[0], pts[2], pts[3], std::make_shared<fw::Point>(1, -1));
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->x, 0.8, 1e-12);
    EXPECT_NEAR(hit->y, 0, 1e-12);
    EXPECT_EQ(PolyDecompBayazit::getIntersection(pts[0], pts[2], pts[3], std::make_shared<fw::Point>(4, 4)), nullptr);

    EXPECT_EQ(poly->at(-1), poly->at(2));
    EXPECT_EQ(poly->at(3), poly->at(0));
    // From index 1 the range runs through 2 and wraps to 0, both ends included, reusing the point
    // objects.
    auto range = poly->polyFromRange(1, 0);
    ASSERT_EQ(range->points.size(), 3u);
    EXPECT_EQ(range->points[0], poly->points[1]);
    // Two points do not survive normalisation.
    EXPECT_TRUE(poly->polyFromRange(2, 0)->points.empty());
}

TEST(PolyDecompBayazitTest, LargerOutlineCoversItsArea) {
    // A comb: three teeth hanging down, on screen coordinates.
    auto comb = outline({{0, 0}, {10, 0}, {10, 6}, {8, 6}, {8, 2}, {6, 2}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6},
                         {0, 6}});
    auto parts = pieces(comb);
    // Four corners point inwards and one cut can settle at most two of them, so fewer than three
    // convex pieces is impossible.
    EXPECT_GE(parts.size(), 3u);
    // 10 x 6 minus the two 2 x 4 gaps between the teeth leaves 44.
    expectCoverage(parts, 60 - 2 * 8);
}

TEST(PolyDecompBayazitTest, ByName) {
    auto list = rt::Array::make();
    for (XY p : {XY{0, 0}, XY{2, 0}, XY{2, 1}, XY{1, 1}, XY{1, 2}, XY{0, 2}})
        list->push(std::make_shared<fw::Point>(p.first, p.second));
    std::vector<rt::Dynamic> args{rt::Dynamic(list)};
    rt::ObjectPtr obj = rt::ClassRegistry::instance().createInstance("com.tessary.utils.PolyDecompBayazit", args);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getFieldByName("points").asArray()->length(), 6);
    int count = 0;
    auto onPiece = rt::makeClosure("onPiece", 1, [&count](std::vector<rt::Dynamic>& a) -> rt::Dynamic {
        EXPECT_NE(a[0].as<PolyDecompBayazit>(), nullptr);
        ++count;
        return {};
    });
    obj->getFieldByName("decompose").asFunction()->call({rt::Dynamic(onPiece)});
    EXPECT_EQ(count, 2);
}

}  // namespace poly_decomp_bayazit_test
