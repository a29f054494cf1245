/*
 * Checks the static helpers of Utils (geometry, lists, maps, cloning, sound settings, timing and
 * colours) against exact expected values. Most tests call the C++ functions directly. Others go
 * through the class registry, which looks functions and statics up by name and fills in defaults,
 * so both ways in are held to the same results. Utils keeps state in static members such as the
 * scratch point, camera, volume and time, and the fixture resets them after each test so that no
 * test depends on the order of the run.
 */
#include "com/tessary/utils/Utils.h"

#include "com/tessary/models/actor/Collision.h"
#include "framework/geom/Point.h"
#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace utils_test {

using com::tessary::utils::Utils;

namespace {

// Comparing bit patterns pins a constant to the last digit, and a failure shows which bits differ.
std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

std::shared_ptr<fw::Point> pt(double x, double y) { return std::make_shared<fw::Point>(x, y); }

// Calls a static function of Utils by name, as scripts do.
rt::Dynamic call(const std::string& name, std::vector<rt::Dynamic> args) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Utils");
    EXPECT_NE(cls, nullptr);
    rt::FunctionPtr fn = cls->getStaticFunction(name);
    EXPECT_NE(fn, nullptr) << name;
    // A missing function has already been recorded as a failure above, so the null result only
    // lets the rest of the test go on.
    if (!fn) return {};
    return fn->call(args);
}

class UtilsTest : public ::testing::Test {
protected:
    // Volume, pan, time, rate and the camera are process-wide, so values left by one test would
    // otherwise reach the next.
    void TearDown() override { Utils::resetStatics(); }
};

}  // namespace

TEST_F(UtilsTest, ConstantsKeepTheirBitPatterns) {
    // Both factors differ slightly from 180/pi and pi/180 at full precision. Recomputing them from
    // pi would change these bits and the angle results further down.
    EXPECT_EQ(bitsOf(Utils::DEG), 0x404CA5DC1A63C2E7u);
    EXPECT_EQ(bitsOf(Utils::RAD), 0x3F91DF46A2529CA4u);
    // The last byte is E2 where the largest finite double has FF, so this constant lies 29
    // representable steps below std::numeric_limits<double>::max().
    EXPECT_EQ(bitsOf(Utils::NUMBER_MAX_VALUE), 0x7FEFFFFFFFFFFFE2u);
    // This is a round hundred million, well below the 32-bit limit of 2147483647.
    EXPECT_EQ(Utils::INTEGER_MAX, 100000000);
    EXPECT_EQ(Utils::blackColor, static_cast<std::int32_t>(0xFF000000u));
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Utils");
    ASSERT_NE(cls, nullptr);
    // Scripts read the constant through the registry, which must not round it on the way.
    EXPECT_EQ(bitsOf(cls->getStatic("DEG").value.floatValue()), 0x404CA5DC1A63C2E7u);
}

TEST_F(UtilsTest, AnglesUseTheLiteralFactors) {
    // With y growing downwards, (0, 1) lies at 90. Directions above the x axis come out negative
    // and are brought up by 360: 360 - 90.00000000000267 gives 269.9999999999973.
    struct Case {
        double x2, y2, expected;
    } cases[] = {
        {1, 0, 0}, {0, 1, 90.00000000000267}, {-1, 0, 180.00000000000534}, {0, -1, 269.9999999999973},
        // A hair counter-clockwise of +x rounds to exactly 360.
        {1, -1e-300, 360},
    };
    // The comparison is exact because the tiny excess over 90 and 180 comes from the literal DEG
    // factor. A tolerance would hide a change of factor.
    for (const Case& c : cases) EXPECT_EQ(Utils::angle(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;

    auto p = pt(5, 5);
    Utils::angleXY(p, 90);
    // RAD is a little too small, so 90 degrees falls just short of a quarter turn and the cosine
    // is about 4.6e-14 instead of the 6e-17 that full precision gives. The sine still rounds to 1.
    // The old position (5, 5) plays no part, since the origin defaults to 0.
    EXPECT_NE(p->x, 0.0);
    EXPECT_NEAR(p->x, 4.6e-14, 1e-15);
    EXPECT_EQ(p->y, 1.0);
    Utils::angleXY(p, 0, 2, 10, 20);
    EXPECT_EQ(p->x, 12.0);
    EXPECT_EQ(p->y, 20.0);
}

TEST_F(UtilsTest, MovesPositionedObjects) {
    auto anchor = pt(10, 10);
    auto o = pt(13, 14);
    Utils::anchorTo(o, anchor, 10);  // already within reach
    EXPECT_EQ(o->x, 13.0);
    EXPECT_EQ(o->y, 14.0);
    // The offset from the anchor is (3, 4), length 5. A reach of 2.5 halves it to (1.5, 2), which
    // gives (11.5, 12).
    Utils::anchorTo(o, anchor, 2.5);
    EXPECT_DOUBLE_EQ(o->x, 11.5);
    EXPECT_DOUBLE_EQ(o->y, 12.0);
    // Without a reach the limit is 0, so the object lands exactly on the anchor.
    Utils::anchorTo(o, anchor);
    EXPECT_EQ(o->x, 10.0);
    EXPECT_EQ(o->y, 10.0);

    auto s = pt(0, 0);
    // The default step is 1 and the target is 5 away, so the move is (3/5, 4/5).
    Utils::stepTowards(s, 3, 4);
    EXPECT_DOUBLE_EQ(s->x, 0.6);
    EXPECT_DOUBLE_EQ(s->y, 0.8);
    // The remaining vector is (2.4, 3.2), length 4. A step that covers the distance sets the
    // target itself, hence the exact comparison.
    Utils::stepTowards(s, 3, 4, 4);  // exactly the remaining distance
    EXPECT_EQ(s->x, 3.0);
    EXPECT_EQ(s->y, 4.0);
    // The scratch point holds the last vector, here not scaled.
    EXPECT_EQ(Utils::point->x, 3 - 0.6);

    auto r = pt(10, 13);
    // With false the angle is absolute: the radius of 3 is kept and the object goes to angle 0,
    // whatever its angle was before.
    Utils::rotateAround(r, anchor, 0, false);
    EXPECT_EQ(r->x, 13.0);
    EXPECT_EQ(r->y, 10.0);
    Utils::rotateAround(r, anchor, 90);  // relative: quarter turn clockwise on screen
    EXPECT_NEAR(r->x, 10.0, 1e-12);
    EXPECT_NEAR(r->y, 13.0, 1e-12);

    auto c = pt(-5, 50);
    // The inset of 2 narrows 0..20 to 2..18 on both axes, so -5 rises to 2 and 50 drops to 18.
    Utils::clampInRect(c, 0, 0, 20, 20, 2);
    EXPECT_EQ(c->x, 2.0);
    EXPECT_EQ(c->y, 18.0);
    // An inset past the middle swaps the bounds to 5 and -3.
    Utils::clampInRect(c, 0, 0, 2, 2, 5);
    // The swapped bounds still act as the range -3..5: x = 2 lies inside and stays, while y = 18
    // comes down to 5.
    EXPECT_EQ(c->x, 2.0);
    EXPECT_EQ(c->y, 5.0);
    c->setTo(-10, 10);
    Utils::clampInRect(c, 0, 0, 2, 2, 5);
    EXPECT_EQ(c->x, -3.0);
    EXPECT_EQ(c->y, 5.0);

    // Any object with x and y by name, not only points.
    auto rec = std::make_shared<rt::Record>();
    rec->setField("x", 0);
    rec->setField("y", 0);
    Utils::angleXY(rec, 0, 3);
    EXPECT_EQ(rec->field("x").toFloat(), 3.0);
    EXPECT_THROW(Utils::angleXY(nullptr, 0), std::exception);
}

TEST_F(UtilsTest, Distances) {
    EXPECT_EQ(Utils::distance(0, 0, 3, 4), 5.0);
    EXPECT_EQ(Utils::distanceSquared(1, 1, 4, 5), 25.0);
    // Inside or on the edge the distance is 0, beside an edge only one axis counts, and past a
    // corner both do: (13, 14) is 3 and 4 away from (10, 10), giving 5.
    struct RP {
        double px, py, expected;
    } rp[] = {{5, 5, 0}, {5, 15, 5}, {5, -3, 3}, {15, 5, 5}, {-2, 5, 2}, {13, 14, 5}, {-3, -4, 5}, {10, 10, 0}};
    for (const RP& c : rp) EXPECT_EQ(Utils::distanceRectPoint(c.px, c.py, 0, 0, 10, 10), c.expected) << c.px << "," << c.py;

    EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 5, 5, 10, 10), 0.0);
    EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 0, 15, 10, 10), 5.0);
    // The same pair in reverse order must give the same gap, 15 - 10 = 5.
    EXPECT_EQ(Utils::distanceRects(0, 15, 10, 10, 0, 0, 10, 10), 5.0);
    // The vertical ranges 0..10 and 2..7 overlap, so only the horizontal gap 12 - 10 counts.
    EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 12, 2, 5, 5), 2.0);
    // Touching along a vertical edge: the gap, 0.
    EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 10, 0, 5, 5), 0.0);
    EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 13, 14, 5, 5), 5.0);
    EXPECT_EQ(Utils::distanceRects(13, 14, 5, 5, 0, 0, 10, 10), 5.0);
}

TEST_F(UtilsTest, ClampApproachLerpScaleSign) {
    // The bounds may come in either order.
    EXPECT_EQ(Utils::clamp(5, 10, 0), 5.0);
    EXPECT_EQ(Utils::clamp(5, 0, 10), 5.0);
    EXPECT_EQ(Utils::clamp(-1, 0, 10), 0.0);
    EXPECT_EQ(Utils::clamp(11, 10, 0), 10.0);
    // NaN ends at the larger bound, whichever order the bounds are given in.
    EXPECT_EQ(Utils::clamp(std::nan(""), 0, 10), 10.0);
    EXPECT_EQ(Utils::clamp(std::nan(""), 10, 0), 10.0);
    EXPECT_EQ(Utils::approach(0, 10, 3), 3.0);
    // A full step would reach 12, so the result stops at the target instead of overshooting.
    EXPECT_EQ(Utils::approach(9, 10, 3), 10.0);
    EXPECT_EQ(Utils::approach(10, 0, 3), 7.0);
    EXPECT_EQ(Utils::approach(1, 0, 3), 0.0);
    EXPECT_EQ(Utils::lerp(2, 4), 4.0);
    // The fraction is not limited to 0..1: 2 + (4 - 2) * 1.5 = 5. Left out, it is 1 and yields the
    // second value.
    EXPECT_EQ(Utils::lerp(2, 4, 1.5), 5.0);
    EXPECT_EQ(Utils::scale(5, 0, 10, 100, 200), 150.0);
    // An empty source range divides 5 - 1 by zero, which in floating point gives infinity rather
    // than an error.
    EXPECT_TRUE(std::isinf(Utils::scale(5, 1, 1, 0, 1)));
    // Unclamped, 20 would map to 300; the result is held to the target range.
    EXPECT_EQ(Utils::scaleClamp(20, 0, 10, 100, 200), 200.0);
    // Negative zero and NaN are neither above nor below zero, so both count as 0.
    EXPECT_EQ(Utils::sign(-0.0), 0);
    EXPECT_EQ(Utils::sign(std::nan("")), 0);
    EXPECT_EQ(Utils::sign(-3), -1);
    EXPECT_EQ(Utils::sign(0.1), 1);
}

TEST_F(UtilsTest, ByNameCallsApplyDefaults) {
    auto p = pt(0, 0);
    call("angleXY", {rt::Dynamic(p), 0.0});  // length 1, origin 0
    EXPECT_EQ(p->x, 1.0);
    call("stepTowards", {rt::Dynamic(p), 10, rt::Dynamic()});  // null y counts as 0
    EXPECT_EQ(p->x, 2.0);
    EXPECT_EQ(call("lerp", {0, 8}).toFloat(), 8.0);
    // An explicit null for an optional argument acts like a missing one, so the fraction is again
    // 1.
    EXPECT_EQ(call("lerp", {0, 8, rt::Dynamic()}).toFloat(), 8.0);
    EXPECT_EQ(call("angle", {0, 0, 0, 1}).floatValue(), 90.00000000000267);
    EXPECT_EQ(call("sign", {-2.5}).intValue(), -1);
    auto q = pt(13, 10);
    call("rotateAround", {rt::Dynamic(q), rt::Dynamic(pt(10, 10)), 90});
    EXPECT_NEAR(q->y, 13.0, 1e-12);
}

TEST_F(UtilsTest, ListHelpersUseDynamicEquality) {
    // Two closures with the same body, used below to show that functions are equal only to
    // themselves.
    auto f = rt::makeClosure("f", 0, [](std::vector<rt::Dynamic>&) -> rt::Dynamic { return {}; });
    auto g = rt::makeClosure("g", 0, [](std::vector<rt::Dynamic>&) -> rt::Dynamic { return {}; });
    // Numbers compare by value across int, float and bool, but a string never equals a number.
    // Null matches null and not 0, the first of several matches wins, and a null list contains
    // nothing.
    struct Case {
        rt::ArrayPtr list;
        rt::Dynamic value;
        int index;
    } cases[] = {
        {rt::Array::of({1.0}), 1, 0},
        {rt::Array::of({"1"}), 1, -1},
        {rt::Array::of({1}), "1", -1},
        {rt::Array::of({true}), 1, 0},
        {rt::Array::of({0, rt::Dynamic()}), rt::Dynamic(), 1},
        {rt::Array::of({"a", "b"}), "b", 1},
        {rt::Array::of({rt::Dynamic(g), rt::Dynamic(f), rt::Dynamic(f)}), rt::Dynamic(f), 1},
        {rt::Array::of({rt::Dynamic(g)}), rt::Dynamic(f), -1},
        {nullptr, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::indexOf(c.list, c.value), c.index) << c.value.toString();
        EXPECT_EQ(Utils::contains(c.list, c.value), c.index >= 0) << c.value.toString();
    }

    auto list = rt::Array::of({1, 2, 1.0, 3});
    // Both 1 and 1.0 go, since removal takes out each equal entry and not just the first.
    Utils::removeValueFromArray(list, 1);
    EXPECT_EQ(list->toString(), "[2,3]");
    Utils::removeValueFromArray(nullptr, 1);
    Utils::clear(list);
    EXPECT_EQ(list->length(), 0);
}

TEST_F(UtilsTest, NextPrevSwap) {
    auto opts = rt::Array::of({"a", "b", "c"});
    EXPECT_EQ(Utils::next("c", opts, false).stringValue(), "c");
    EXPECT_EQ(Utils::next("c", opts).stringValue(), "a");
    EXPECT_EQ(Utils::next("a", opts).stringValue(), "b");
    EXPECT_EQ(Utils::prev("a", opts, false).stringValue(), "a");
    EXPECT_EQ(Utils::prev("a", opts).stringValue(), "c");
    // A missing value counts as index -1. One step back is -2, which wraps to 1 in a list of
    // three, hence "b"; one step forward is 0, hence "a".
    EXPECT_EQ(Utils::prev("z", opts).stringValue(), "b");
    EXPECT_EQ(Utils::next("z", opts).stringValue(), "a");
    EXPECT_EQ(Utils::prev("z", opts, false).stringValue(), "a");
    EXPECT_EQ(Utils::next("z", opts, false).stringValue(), "a");
    EXPECT_TRUE(Utils::next("a", rt::Array::make()).isNull());
    EXPECT_TRUE(Utils::prev("a", rt::Array::make()).isNull());
    // Here -2 plus the length of 1 is still negative, yet the only entry must come back.
    EXPECT_EQ(Utils::prev("z", rt::Array::of({"only"})).stringValue(), "only");
    EXPECT_EQ(call("next", {"c", rt::Dynamic(opts)}).stringValue(), "a");  // loop defaults to true

    // Swap returns whichever of the two options the value does not equal, and 1 equals 1.0.
    EXPECT_EQ(Utils::swap(1, 1.0, 2).intValue(), 2);
    EXPECT_EQ(Utils::swap(2, 1, 2).intValue(), 1);
}

TEST_F(UtilsTest, Frames) {
    EXPECT_EQ(Utils::frames(1, 5)->toString(), "[1,2,3,4,5]");
    EXPECT_EQ(Utils::frames(5, 1)->toString(), "[5,4,3,2,1]");
    // The skip is the number of frames left out, so 1 means a step of 2. The end is not forced in:
    // after 5 comes 7, which is past 6.
    EXPECT_EQ(Utils::frames(1, 6, 1)->toString(), "[1,3,5]");
    EXPECT_EQ(Utils::frames(6, 1, 2)->toString(), "[6,3]");
    EXPECT_EQ(Utils::frames(3, 3)->toString(), "[3]");
    EXPECT_TRUE(Utils::frames(3, 3)->get(0).isInt());
    // A negative skip does not hang.
    EXPECT_EQ(Utils::frames(1, 3, -5)->toString(), "[1,2,3]");
    // Near the end of the integer range the count stops cleanly.
    EXPECT_EQ(Utils::frames(2147483646, 2147483647)->length(), 2);
}

TEST_F(UtilsTest, MapHelpers) {
    auto m = rt::Map::make();
    m->set("b", 2);
    m->set("a", "1");
    auto shared = rt::Array::make();
    m->set("c", shared);
    EXPECT_EQ(Utils::mapCount(m), 3);
    EXPECT_TRUE(Utils::mapContainsValue(m, 2.0));
    // The entry under "a" is the string "1", which does not equal the number 1.
    EXPECT_FALSE(Utils::mapContainsValue(m, 1));
    EXPECT_EQ(Utils::mapToList(m, "keys")->toString(), "[b,a,c]");
    // The selector is case-sensitive: only "keys" lists the keys, and "Keys" yields the values,
    // the first being the 2 stored under "b".
    EXPECT_EQ(Utils::mapToList(m, "Keys")->length(), 3);
    EXPECT_EQ(Utils::mapToList(m, "Keys")->get(0).intValue(), 2);
    auto copy = Utils::copyMap(m);
    EXPECT_NE(copy, m);
    EXPECT_EQ(copy->keys().size(), 3u);
    EXPECT_EQ(copy->get("c").objectValue(), shared);  // values shared

    EXPECT_TRUE(Utils::toBoolean("true"));
    // Only the exact text "true" counts, with no trimming or change of case.
    EXPECT_FALSE(Utils::toBoolean("TRUE"));
    EXPECT_FALSE(Utils::toBoolean(" true"));
    EXPECT_FALSE(Utils::toBoolean(rt::Dynamic()));
    EXPECT_FALSE(call("toBoolean", {}).boolValue());
}

TEST_F(UtilsTest, CloneCopiesDeeply) {
    auto inner = rt::Array::of({1, 2});
    auto rec = std::make_shared<rt::Record>();
    rec->setField("a", inner);
    // The same array sits under two fields, so the test can see whether the clone keeps them as
    // one shared object.
    rec->setField("b", inner);
    rec->setField("f", rt::Dynamic(rt::makeClosure("f", 0, [](std::vector<rt::Dynamic>&) -> rt::Dynamic { return {}; })));
    rec->setField("p", pt(3, 4));
    rt::Dynamic c = Utils::clone(rec);
    auto copy = c.as<rt::Record>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rec);
    EXPECT_NE(copy->field("a").objectValue(), inner);
    EXPECT_EQ(copy->field("a").objectValue(), copy->field("b").objectValue());
    // Functions are not copied; their field becomes null.
    EXPECT_TRUE(copy->field("f").isNull());
    auto p = copy->field("p").as<fw::Point>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->y, 4.0);
    // Changing the source after cloning must not show in the copy.
    inner->push(3);
    EXPECT_EQ(copy->field("a").asArray()->length(), 2);
}

TEST_F(UtilsTest, VolumeAndPanAreClampedStoredSettings) {
    EXPECT_EQ(Utils::set_volume(-1), 0.0);
    // Volume has a lower limit of 0 but no upper one, whereas pan is held to -1..1.
    EXPECT_EQ(Utils::set_volume(3), 3.0);
    EXPECT_EQ(Utils::get_volume(), 3.0);
    EXPECT_EQ(Utils::set_pan(2), 1.0);
    EXPECT_EQ(Utils::set_pan(-2), -1.0);
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Utils");
    ASSERT_TRUE(cls->setStatic("volume", 0.5));
    EXPECT_EQ(Utils::_volume, 0.5);
    EXPECT_EQ(cls->getStatic("pan").value.toFloat(), -1.0);
    ASSERT_TRUE(cls->setStatic("time", 12.5));
    EXPECT_EQ(Utils::_time, 12.5);
}

TEST_F(UtilsTest, TimeFlagMeasuresFromTheReferencePoint) {
    double first = Utils::timeFlag();
    EXPECT_GE(first, 0.0);
    double second = Utils::timeFlag();
    EXPECT_GE(second, 0.0);
    // The second call measures from the first, so the span is short; 5 leaves room for a slow
    // machine.
    EXPECT_LT(second, 5.0);
    // A reference point in the future gives a negative span.
    Utils::set_time(Utils::_time + 100);
    EXPECT_LT(Utils::timeFlag(), -99.0);
}

TEST_F(UtilsTest, Colours) {
    EXPECT_EQ(Utils::getColorRGB(255, 128, 0), 0xFF8000);
    // Channels are not masked, so 256 carries out of the red byte into the one above.
    EXPECT_EQ(Utils::getColorRGB(256, 0, 0), 0x1000000);
    EXPECT_EQ(call("getColorRGB", {}).intValue(), 0);
    EXPECT_EQ(Utils::getRed(0x123456), 0x12);
    EXPECT_EQ(Utils::getGreen(0x123456), 0x34);
    EXPECT_EQ(Utils::getBlue(0x123456), 0x56);
    EXPECT_EQ(Utils::getRed(static_cast<std::int32_t>(0xFF123456u)), 0x12);
    EXPECT_EQ(Utils::convertColor(static_cast<std::int32_t>(0xFF123456u)), 0x123456);
    // A nonzero top byte goes up by one: 0x80 becomes 0x81, while 0xFF wraps to 0x00. A top byte
    // of zero leaves the colour alone.
    EXPECT_EQ(Utils::convertColor(static_cast<std::int32_t>(0x80123456u)), static_cast<std::int32_t>(0x81123456u));
    EXPECT_EQ(Utils::convertColor(0x123456), 0x123456);

    const std::int32_t black = static_cast<std::int32_t>(0xFF000000u), white = -1;
    // Each channel gives 255 * 0.5 = 127.5, truncated to 0x7F; the top byte is 0xFF at both ends
    // and stays so.
    EXPECT_EQ(Utils::colorLerp(black, white, 0.5), static_cast<std::int32_t>(0xFF7F7F7Fu));
    EXPECT_EQ(Utils::colorLerp(black, white), white);
    EXPECT_EQ(Utils::colorLerp(black, white, -0.5), black);
    EXPECT_EQ(Utils::colorLerp(black, white, 1), white);
    EXPECT_EQ(call("colorLerp", {black, white}).intValue(), white);
    // Downwards the truncated sum rounds towards the lower channel value.
    EXPECT_EQ(Utils::colorLerp(0x0000FF, 0x000000, 0.5), 0x00007F);
}

TEST_F(UtilsTest, ResetStaticsMakesNewScratchObjects) {
    // Holding the old pointers keeps those objects alive, so a new object cannot reuse an address
    // and make the comparisons below meaningless.
    auto oldPoint = Utils::point;
    auto oldZero = Utils::zero;
    auto oldCamera = Utils::camera;
    auto cloner = Utils::cloner;
    auto oldCollision = Utils::collision;
    ASSERT_NE(oldCollision, nullptr);
    Utils::setCamera(3, 4);
    // Setting and resetting the camera write into the same object, so references held elsewhere
    // stay valid. Only resetStatics replaces it.
    EXPECT_EQ(Utils::camera, oldCamera);
    EXPECT_EQ(Utils::camera->x, 3.0);
    Utils::resetCamera();
    EXPECT_EQ(Utils::camera, oldCamera);
    EXPECT_EQ(Utils::camera->y, 0.0);
    Utils::setCamera(3, 4);
    Utils::point->setTo(1, 1);
    Utils::set_volume(0);
    Utils::set_time(7);
    Utils::rate = 3;
    Utils::resetStatics();
    EXPECT_NE(Utils::point, oldPoint);
    EXPECT_NE(Utils::zero, oldZero);
    EXPECT_NE(Utils::camera, oldCamera);
    EXPECT_EQ(Utils::point->x, 0.0);
    EXPECT_EQ(Utils::camera->x, 0.0);
    EXPECT_EQ(Utils::_volume, 1.0);
    EXPECT_EQ(Utils::_time, 0.0);
    EXPECT_EQ(Utils::rate, 1.0);
    // The cloner is the one object here that survives a reset.
    EXPECT_EQ(Utils::cloner, cloner);
    EXPECT_EQ(Utils::matrix->a, 1.0);
    ASSERT_NE(Utils::collision, nullptr);
    EXPECT_NE(Utils::collision, oldCollision);
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.Utils");
    ASSERT_NE(cls, nullptr);
    // The registry must hand out the new object, not one remembered from before the reset.
    EXPECT_EQ(cls->getStatic("collision").value.as<com::tessary::models::actor::Collision>(), Utils::collision);
}

}  // namespace utils_test
