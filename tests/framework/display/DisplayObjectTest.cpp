/*
 * Exercises display objects without a renderer: property writes, access by name, measured size,
 * scroll rectangles, and the link between a matrix and the position, scale and rotation read back
 * from it. Each test builds its own small tree, sets a few properties and checks the numbers that
 * come out of the getters. Sizes are those seen in the parent's space, so scale, children and
 * clipping all feed into them, and several tests check that objects passed in were copied.
 */
#include "framework/display/Bitmap.h"
#include "framework/display/Shape.h"
#include "framework/display/Sprite.h"
#include "framework/display/Tilemap.h"
#include "framework/display/Transform.h"
#include "framework/geom/Matrix.h"
#include "framework/geom/Point.h"
#include "framework/text/TextField.h"
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace display_object_test {

using namespace fw;

TEST(DisplayObjectTest, AlphaIsClampedOnWrite) {
    // NAN needs its own row: it fails both a "less than 0" and a "greater than 1" check, so a
    // clamp made only of those two would let it through.
    struct Case {
        double in, out;
    } cases[] = {{1.5, 1}, {-0.2, 0}, {0.25, 0.25}, {NAN, 0}};
    Sprite s;
    for (const auto& c : cases) {
        s.set_alpha(c.in);
        EXPECT_DOUBLE_EQ(s.get_alpha(), c.out) << c.in;
    }
}

TEST(DisplayObjectTest, PropertiesByName) {
    auto s = std::make_shared<Sprite>();
    s->setFieldByName("x", 12);
    // A write by name passes through the same clamp as set_alpha, so 3 reads back as 1.
    s->setFieldByName("alpha", 3);
    s->setFieldByName("visible", false);
    EXPECT_EQ(s->get_x(), 12);
    EXPECT_EQ(s->getFieldByName("alpha").toFloat(), 1);
    EXPECT_FALSE(s->getFieldByName("visible").toBool());
    EXPECT_EQ(s->getFieldByName("scaleX").toFloat(), 1);
    // Only the image is passed, so pixelSnapping below shows the constructor's default.
    std::vector<rt::Dynamic> args{std::make_shared<BitmapData>(4, 2)};
    auto b = rt::ClassRegistry::instance().createInstance("openfl.display.Bitmap", args);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getFieldByName("width").toFloat(), 4);
    EXPECT_EQ(b->getFieldByName("pixelSnapping").toString(), "auto");
}

TEST(DisplayObjectTest, BitmapSizeFollowsScaleAndImage) {
    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(32, 16));
    // The width is an extent, so the sign of the scale drops out: 32 * 2 = 64.
    bmp->set_scaleX(-2);
    EXPECT_DOUBLE_EQ(bmp->get_width(), 64);
    // The size of the new scale is 16 / 32 = 0.5; its sign comes from the old value of -2.
    bmp->set_width(16);  // keeps the flip
    EXPECT_DOUBLE_EQ(bmp->get_scaleX(), -0.5);
    bmp->set_height(48);
    EXPECT_DOUBLE_EQ(bmp->get_scaleY(), 3);

    Bitmap empty;
    EXPECT_EQ(empty.get_width(), 0);
    // With no image the unscaled width is 0, and 50 / 0 must not end up in the scale.
    empty.set_width(50);  // nothing to scale
    EXPECT_EQ(empty.get_scaleX(), 1);

    // A new image turns smoothing off.
    bmp->set_smoothing(true);
    bmp->set_bitmapData(std::make_shared<BitmapData>(1, 1));
    EXPECT_FALSE(bmp->get_smoothing());
}

TEST(DisplayObjectTest, SpriteBoundsUniteGraphicsAndChildren) {
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0xff0000);
    s->get_graphics()->drawRect(10, 10, 20, 20);
    auto child = std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10));
    child->set_x(40);
    child->set_y(-5);
    s->addChild(child);
    // The rectangle covers 10 to 30 on both axes and the bitmap 40 to 50 by -5 to 5. The union
    // starts at 10, so the sprite's own origin is not counted in.
    EXPECT_DOUBLE_EQ(s->get_width(), 40);  // 10 .. 50
    EXPECT_DOUBLE_EQ(s->get_height(), 35);  // -5 .. 30
    s->set_scaleX(2);
    EXPECT_DOUBLE_EQ(s->get_width(), 80);

    // getRect leaves strokes out, getBounds keeps them.
    auto outlined = std::make_shared<Shape>();
    // A stroke 4 wide is centred on the outline and reaches 2 beyond each edge, so the bounds run
    // from -2 to 12.
    outlined->get_graphics()->lineStyle(4, 0, 1);
    outlined->get_graphics()->beginFill(0);
    outlined->get_graphics()->drawRect(0, 0, 10, 10);
    // Passing the shape itself as the target space gives the rectangle in its own coordinates.
    auto r = outlined->getRect(outlined);
    EXPECT_DOUBLE_EQ(r->width, 10);
    auto b = outlined->getBounds(outlined);
    EXPECT_DOUBLE_EQ(b->width, 14);
    EXPECT_DOUBLE_EQ(b->x, -2);
}

TEST(DisplayObjectTest, ScrollRectClipsAndShifts) {
    auto parent = std::make_shared<Sprite>();
    auto s = std::make_shared<Sprite>();
    parent->addChild(s);
    s->get_graphics()->beginFill(0);
    s->get_graphics()->drawRect(0, 0, 500, 500);
    auto r = std::make_shared<Rectangle>(100, 50, 64, 32);
    s->set_scrollRect(r);
    r->width = 1;  // the object keeps its own copy
    EXPECT_DOUBLE_EQ(s->get_width(), 64);
    EXPECT_DOUBLE_EQ(s->get_height(), 32);
    s->set_x(10);
    // The scroll rectangle's top left corner is drawn at the object's position: 100 - 100 + 10 =
    // 10 across and 50 - 50 + 0 = 0 down.
    auto g = s->localToGlobal(std::make_shared<Point>(100, 50));
    EXPECT_DOUBLE_EQ(g->x, 10);
    EXPECT_DOUBLE_EQ(g->y, 0);
    // Null takes the clip away, and the size is that of the graphics again.
    s->set_scrollRect(nullptr);
    EXPECT_DOUBLE_EQ(s->get_width(), 500);
}

TEST(DisplayObjectTest, TransformMatrixRoundTrip) {
    auto s = std::make_shared<Sprite>();
    Matrix m;
    // The uneven scale has to come before the turn. The other way round the matrix would hold a
    // shear, and no pair of scales with one angle could give 2, 3 and 30 degrees back.
    m.scale(2, 3);
    m.rotate(M_PI / 6);
    m.translate(5, 7);
    s->get_transform()->set_matrix(std::make_shared<Matrix>(m));
    EXPECT_DOUBLE_EQ(s->get_x(), 5);
    EXPECT_DOUBLE_EQ(s->get_y(), 7);
    EXPECT_NEAR(s->get_scaleX(), 2, 1e-9);
    EXPECT_NEAR(s->get_scaleY(), 3, 1e-9);
    EXPECT_NEAR(s->get_rotation(), 30, 1e-9);
    auto back = s->get_transform()->get_matrix();
    EXPECT_NEAR(back->a, m.a, 1e-9);
    EXPECT_NEAR(back->c, m.c, 1e-9);
    back->tx = 99;  // a copy
    EXPECT_DOUBLE_EQ(s->get_x(), 5);
}

// The angle taken from a matrix is atan2's to the bit, the sign of a zero
// too, for unturned, mirrored, turned and half-turned matrices.
TEST(DisplayObjectTest, RotationFromAMatrixIsAtan2sToTheBit) {
    // The sign of a zero b matters most when a is negative: b = 0 with a = -1 gives 180 degrees, b
    // = -0.0 gives -180. With a = 2, b = -0.0 gives -0.
    struct Case {
        double a, b, c, d;
    } cases[] = {{1, 0, 0, 1},   {2, -0.0, 0, 3},   {1, 0, 0, -1}, {-1, 0, 0, 1},         {-1, -0.0, 0, -1},
                 {0, 1, -1, 0}, {0.5, 1e-300, 0, 1}, {1e-300, 0, 0, 1}, {0.866, 0.5, -0.5, 0.866}, {NAN, 0, 0, 1}};
    Sprite s;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        s.setLocalMatrix(Matrix(c.a, c.b, c.c, c.d, 4, 5));
        // Multiplying before dividing is part of the expected result, since another grouping may
        // round the last bit differently.
        const double expected = std::atan2(c.b, c.a) * 180.0 / M_PI;
        if (std::isnan(expected)) {
            // NaN is unequal to itself, so it cannot go through EXPECT_EQ.
            EXPECT_TRUE(std::isnan(s.get_rotation()));
        } else {
            EXPECT_EQ(s.get_rotation(), expected);
            // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign bit is compared separately.
            EXPECT_EQ(std::signbit(s.get_rotation()), std::signbit(expected));
        }
    }
}

TEST(DisplayObjectTest, TilemapSizeIsItsClip) {
    auto ts = std::make_shared<Tileset>(std::make_shared<BitmapData>(64, 64));
    auto rect = std::make_shared<Rectangle>(0, 0, 16, 16);
    EXPECT_EQ(ts->addRect(rect), 0);
    // The same rectangle is changed and added again, which would also move entry 0 if the tileset
    // kept the pointer.
    rect->x = 16;
    EXPECT_EQ(ts->addRect(rect), 1);
    EXPECT_EQ(ts->getRect(0)->x, 0);  // copies were kept
    EXPECT_EQ(ts->getRect(5), nullptr);

    Tilemap map(100, 80, ts);
    // This tile lies far outside the 100 by 80 map and must not enlarge it.
    map.addTile(std::make_shared<Tile>(0, 500, 500));
    EXPECT_EQ(map.get_width(), 100);
    // Unlike a bitmap, a tilemap takes a new width as its clip size and leaves the scale at 1.
    map.set_width(200);
    EXPECT_EQ(map.get_width(), 200);
    EXPECT_EQ(map.get_scaleX(), 1);
    auto t = std::make_shared<Tile>(1, 3, 4);
    map.addTile(t);
    EXPECT_EQ(map.get_numTiles(), 2);
    EXPECT_EQ(map.getTileAt(1), t);
    map.removeTiles();
    EXPECT_EQ(map.get_numTiles(), 0);
    EXPECT_TRUE(map.get_smoothing());
}

// The one-walk size is the two reads, to the bit, for each way of measuring.
TEST(DisplayObjectTest, SizeInParentIsWidthAndHeightForEveryMeasure) {
    struct Case {
        const char* name;
        // A factory, so that each object is built inside the loop, where SCOPED_TRACE already
        // names the case.
        std::function<std::shared_ptr<DisplayObject>()> make;
    };
    const std::vector<Case> cases = {
        {"flipped bitmap", [] {
             auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(32, 16));
             b->set_scaleX(-2);
             return b;
         }},
        {"turned bitmap", [] {
             auto b = std::make_shared<Bitmap>(std::make_shared<BitmapData>(33, 17));
             b->set_rotation(30);
             b->set_scaleY(1.5);
             return b;
         }},
        {"clipped sprite", [] {
             auto s = std::make_shared<Sprite>();
             s->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(500, 500)));
             s->set_scrollRect(std::make_shared<Rectangle>(10, 10, 64, 48));
             s->set_rotation(-45);
             return s;
         }},
        {"scaled tilemap", [] {
             auto m = std::make_shared<Tilemap>(100, 80, std::make_shared<Tileset>(std::make_shared<BitmapData>(64, 64)));
             m->set_scaleX(-3);
             m->set_rotation(10);  // its size is its clip, turned or not
             return m;
         }},
        {"text box", [] {
             auto t = std::make_shared<TextField>();
             t->set_width(120);
             t->set_height(30);
             t->set_scaleY(2);
             return t;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = c.make();
        // No size is negative, so an output that sizeInParent fails to write shows up as -1.
        double w = -1, h = -1;
        o->sizeInParent(w, h);
        EXPECT_EQ(w, o->get_width());
        EXPECT_EQ(h, o->get_height());
    }
}

}  // namespace display_object_test
