/*
 * Checks points, rectangles and matrices, both through their C++ members and through the class
 * registry, where fields are read and written by name. Expected values are small enough to work
 * out by hand. Results that pass through trigonometry or division are compared with a tolerance.
 * The matrix tests rest on one rule: each new operation is applied after those already in the
 * matrix.
 */
#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/geom/Rectangle.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ScriptError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace geometry_test {

using fw::Matrix;
using fw::Point;
using fw::Rectangle;

TEST(PointTest, NormalizeLengthAndText) {
    // The third number is the wanted length. A negative one turns the point round, and a point at
    // the origin stays there instead of dividing 0 by 0.
    struct Case {
        double x, y, d, ex, ey;
    } cases[] = {
        {3, 4, 1, 0.6, 0.8},
        {3, 4, 10, 6, 8},
        {3, 4, -5, -3, -4},
        {0, 0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        Point p(c.x, c.y);
        p.normalize(c.d);
        EXPECT_NEAR(p.x, c.ex, 1e-12) << c.x << "," << c.y << " d=" << c.d;
        EXPECT_NEAR(p.y, c.ey, 1e-12);
    }
    EXPECT_DOUBLE_EQ(Point(3, 4).get_length(), 5);
    EXPECT_EQ(Point(1, 2.5).toString(), "(x=1, y=2.5)");
    auto p = std::make_shared<Point>(1, 2);
    auto q = p->clone();
    q->x = 9;
    EXPECT_EQ(p->x, 1);
}

TEST(GeometryRegistryTest, FieldsReachableByName) {
    auto& reg = rt::ClassRegistry::instance();
    std::vector<rt::Dynamic> noArgs, rectArgs{1, 2, 3, 4}, pointArgs{3, 4};
    auto m = reg.createInstance("openfl.geom.Matrix", noArgs);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getFieldByName("a").toFloat(), 1);
    EXPECT_EQ(m->getFieldByName("d").toFloat(), 1);
    m->setFieldByName("tx", 12.5);
    EXPECT_EQ(m->getFieldByName("tx").toFloat(), 12.5);

    auto r = reg.createInstance("openfl.geom.Rectangle", rectArgs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getFieldByName("width").toFloat(), 3);
    r->setFieldByName("height", 7);
    // The cast holds because the object was created under the rectangle's class name; it shows
    // that the write by name reached the C++ member.
    EXPECT_EQ(std::static_pointer_cast<Rectangle>(r)->height, 7);
    // Worked out from x and width, 1 + 3 = 4.
    EXPECT_EQ(r->getFieldByName("right").toFloat(), 4);

    auto p = reg.createInstance("openfl.geom.Point", pointArgs);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getFieldByName("length").toFloat(), 5);
    // An unknown name is an error and does not create a new field.
    EXPECT_THROW(p->setFieldByName("z", 1), rt::ScriptError);
}

TEST(RectangleTest, IntersectionAndUnion) {
    auto a = std::make_shared<Rectangle>(0, 0, 10, 10);
    auto b = std::make_shared<Rectangle>(5, 5, 10, 10);
    auto c = std::make_shared<Rectangle>(20, 20, 1, 1);
    EXPECT_TRUE(a->intersection(b)->equals(std::make_shared<Rectangle>(5, 5, 5, 5)));
    EXPECT_TRUE(a->intersection(c)->isEmpty());
    EXPECT_FALSE(a->intersects(c));
    // The union spans the gap as well: from 0 to 20 + 1 = 21 on both axes.
    EXPECT_TRUE(a->unionWith(c)->equals(std::make_shared<Rectangle>(0, 0, 21, 21)));
    EXPECT_TRUE(a->unionWith(std::make_shared<Rectangle>())->equals(a));
    // The left and top edges belong to the rectangle, the right and bottom ones do not: 0 is
    // inside, 10 is outside.
    EXPECT_TRUE(a->contains(0, 0));
    EXPECT_FALSE(a->contains(10, 5));
}

namespace {
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-9);
    EXPECT_NEAR(m.b, b, 1e-9);
    EXPECT_NEAR(m.c, c, 1e-9);
    EXPECT_NEAR(m.d, d, 1e-9);
    EXPECT_NEAR(m.tx, tx, 1e-9);
    EXPECT_NEAR(m.ty, ty, 1e-9);
}
}  // namespace

TEST(MatrixTest, OperationsApplyAfterCurrentTransform) {
    // Horizontal flip of a 32 wide image: x -> 32 - x.
    Matrix flip;
    flip.scale(-1, 1);
    flip.translate(32, 0);
    double x, y;
    flip.apply(0, 5, x, y);
    EXPECT_DOUBLE_EQ(x, 32);
    EXPECT_DOUBLE_EQ(y, 5);
    flip.apply(32, 5, x, y);
    EXPECT_DOUBLE_EQ(x, 0);

    // translate, scale, rotate, translate: the last step is the outermost.
    Matrix m;
    m.translate(-16, -16);
    m.scale(2, 2);
    m.rotate(std::numbers::pi / 2);
    m.translate(100, 50);
    // The first step moves (16, 16) to the origin, where scaling and turning leave it, so only the
    // last translation shows.
    m.apply(16, 16, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    m.apply(17, 16, x, y);  // +x -> 2 pixels down after a quarter turn
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 52, 1e-9);
}

TEST(MatrixTest, ConcatInvertAndGradientBox) {
    Matrix m(2, 0, 0, 3, 10, 20);
    auto n = std::make_shared<Matrix>(1, 0, 0, 1, 5, 0);
    // The added 5 is not scaled: tx is 10 + 5 = 15. Applied first, it would have given 2 * 5 + 10
    // = 20.
    m.concat(n);
    expectMatrix(m, 2, 0, 0, 3, 15, 20);

    Matrix r(1, 2, 3, 4, 5, 6);
    Matrix inv = r;
    inv.invert();
    // The inverse followed by the original must be the identity. The determinant is 1 * 4 - 2 * 3
    // = -2, so the inverse exists.
    inv.concatValue(r);
    expectMatrix(inv, 1, 0, 0, 1, 0, 0);

    Matrix g;
    g.createGradientBox(100, 200, std::numbers::pi / 2, 0, 0);
    // Gradient x from -819.2 to 819.2 maps to shape y from 0 to 200.
    double x, y;
    // After the quarter turn the gradient's own y runs along the shape's x, so gradient y 0 lies
    // at the middle of the width, 50.
    g.apply(-819.2, 0, x, y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    g.apply(819.2, 0, x, y);
    EXPECT_NEAR(y, 200, 1e-9);
}

}  // namespace geometry_test
