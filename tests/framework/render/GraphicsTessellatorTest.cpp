/*
 * Checks how drawing commands become triangles. The first test hands polygons straight to the fill
 * routine; the rest record commands on a Graphics object and read the meshes that tessellated()
 * returns, so they also cover mesh order, fills and bounds. Triangles arrive as a flat run of
 * floats, and two helpers judge them by total area and by whether a point is covered, so the tests
 * do not depend on how a shape is cut up.
 */
#include "framework/display/Graphics.h"
#include "framework/render/GraphicsTessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace graphics_tessellator_test {

using namespace fw;

namespace {

// Six floats make one triangle, and the absolute value makes the winding irrelevant. Overlapping
// pieces count twice and would push the total up. Writing the bound as i + 5 < size avoids an
// unsigned underflow on an empty list.
double area(const std::vector<float>& xy) {
    double sum = 0;
    for (std::size_t i = 0; i + 5 < xy.size(); i += 6) {
        sum += std::fabs((xy[i + 2] - xy[i]) * (xy[i + 5] - xy[i + 1]) - (xy[i + 4] - xy[i]) * (xy[i + 3] - xy[i + 1])) / 2;
    }
    return sum;
}

// Whether (x, y) lies inside one of the triangles.
bool covered(const std::vector<float>& xy, double x, double y) {
    for (std::size_t i = 0; i + 5 < xy.size(); i += 6) {
        auto side = [&](int a, int b) {
            return (xy[b] - xy[a]) * (y - xy[a + 1]) - (xy[b + 1] - xy[a + 1]) * (x - xy[a]);
        };
        // Each value tells which side of an edge the point is on. Mixed signs mean outside for
        // either winding; a point on an edge counts as inside.
        double d1 = side(i, i + 2), d2 = side(i + 2, i + 4), d3 = side(i + 4, i);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace

TEST(GraphicsTessellatorTest, EvenOddFillAreas) {
    using P = GraphicsTessellator::P;
    struct Case {
        const char* name;
        std::vector<std::vector<P>> polygons;
        // Expected areas follow the even-odd rule: two 10 by 10 squares sharing a 5 by 5 corner
        // give 100 + 100 - 2 * 25 = 150, and the hole gives 100 - 36 = 64.
        double area;
    } cases[] = {
        {"square", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, 100},
        {"concave L", {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}}, 64},
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50},
        {"overlap cancels", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}}, 150},
        {"hole", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {8, 2}, {8, 8}, {2, 8}}}, 64},
        {"degenerate", {{{0, 0}, {5, 5}}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<float> xy;
        GraphicsTessellator::fillPolygons(c.polygons, xy);
        EXPECT_NEAR(area(xy), c.area, 1e-6) << c.name;
    }
    // A five-pointed star drawn in one stroke leaves its centre empty.
    std::vector<P> star;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees go to every second corner, so the outline winds twice round the
        // centre, an even count. The first corner is at (50, 10), which puts (50, 15) just inside
        // that tip.
        double t = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back({50 + 40 * std::cos(t), 50 + 40 * std::sin(t)});
    }
    std::vector<float> xy;
    GraphicsTessellator::fillPolygons({star}, xy);
    EXPECT_FALSE(covered(xy, 50, 50));
    EXPECT_TRUE(covered(xy, 50, 15));
}

TEST(GraphicsTessellatorTest, CommandsMakeFillsAndStrokesInOrder) {
    Graphics g;
    g.lineStyle(2, 0xff0000, 1);
    g.beginFill(0x00ff00, 0.5);
    g.drawRect(0, 0, 10, 10);
    g.endFill();
    const auto& t = g.tessellated();
    ASSERT_EQ(t.meshes.size(), 2u);
    EXPECT_EQ(t.meshes[0].fill->color, 0x00ff00u);
    EXPECT_DOUBLE_EQ(t.meshes[0].fill->alpha, 0.5);
    EXPECT_NEAR(area(t.meshes[0].xy), 100, 1e-6);
    EXPECT_EQ(t.meshes[1].fill->color, 0xff0000u);  // outline over the fill
    EXPECT_DOUBLE_EQ(t.fillBounds.width(), 10);
    // The line is 2 wide and reaches 1 beyond the rectangle on either side: 10 + 2 = 12.
    EXPECT_DOUBLE_EQ(t.strokeBounds.width(), 12);

    // Same commands, same triangles: remade only after a change.
    const auto* before = &g.tessellated();
    EXPECT_EQ(before, &g.tessellated());
    g.clear();
    EXPECT_TRUE(g.tessellated().meshes.empty());
}

TEST(GraphicsTessellatorTest, FillStartsAtPenAndOpenFillIsHarmless) {
    Graphics g;
    g.moveTo(0, 0);
    g.beginFill(0xffffff);
    g.lineTo(10, 0);
    g.lineTo(10, 10);
    g.lineTo(0, 0);
    g.endFill();
    ASSERT_EQ(g.tessellated().meshes.size(), 1u);
    EXPECT_NEAR(area(g.tessellated().meshes[0].xy), 50, 1e-6);

    // A one-point polygon left open, then more drawing.
    Graphics h;
    h.moveTo(5, 5);
    h.beginFill(0xff);
    h.lineTo(5, 5);
    h.beginFill(0xff00);
    h.drawCircle(0, 0, 10);
    h.endFill();
    // The single-point fill encloses nothing and yields no mesh, so the circle's is the only one.
    ASSERT_EQ(h.tessellated().meshes.size(), 1u);
    EXPECT_NEAR(area(h.tessellated().meshes[0].xy), std::numbers::pi * 100, 10.0);  // a polygon just inside the circle
}

TEST(GraphicsTessellatorTest, GradientRampRunsAcrossTheBox) {
    Graphics g;
    Matrix box;
    // The quarter turn makes the ramp run down the 100 high side instead of across the 10 wide
    // one.
    box.createGradientBox(10, 100, std::numbers::pi / 2, 0, 0);
    auto colors = std::make_shared<rt::Array>(), alphas = std::make_shared<rt::Array>(), ratios = std::make_shared<rt::Array>();
    colors->push(0xff0000);
    colors->push(0x0000ff);
    alphas->push(100);
    alphas->push(100);
    ratios->push(0);
    ratios->push(255);
    g.beginGradientFill(Graphics::LINEAR, colors, alphas, ratios, std::make_shared<Matrix>(box), Graphics::PAD);
    g.drawRect(0, 0, 10, 100);
    const auto& fill = *g.tessellated().meshes.at(0).fill;
    ASSERT_EQ(fill.type, GraphicsFill::Type::Gradient);
    EXPECT_EQ(fill.bitmap->getPixel32(0, 0), 0xFFFF0000u);  // alphas above 1 are opaque
    EXPECT_EQ(fill.bitmap->getPixel32(255, 0), 0xFF0000FFu);
    // Ramp pixel 0 maps to the top of the box, pixel 256 to the bottom.
    double x, y;
    fill.matrix.apply(0, 0.5, x, y);
    EXPECT_NEAR(y, 0, 1e-9);
    // 256 is the far edge of the last ramp pixel, 255, so the whole ramp spans the box exactly.
    fill.matrix.apply(256, 0.5, x, y);
    EXPECT_NEAR(y, 100, 1e-9);
}

}  // namespace graphics_tessellator_test
