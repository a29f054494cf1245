/*
 * Fixes the numeric behaviour of two colour classes that hold channels as doubles, nominally 0 to
 * 1, and also offer static functions on packed integers. The instance getters scale by 255 and
 * round without limiting, the packed float setters limit first, and the packed integer setters
 * differ between the classes in which bits they drop. The tests assert those differences, so
 * merging the two sets of rules would break them.
 */
#include "com/tessary/utils/ARGB.h"
#include "com/tessary/utils/RGB.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace rgb_test {

using com::tessary::utils::ARGB;
using com::tessary::utils::RGB;

namespace {
constexpr double k = 0.00392156862745098;

// Literals with the top bit set are unsigned, while packed colours are signed ints: 0xFF000000
// becomes -16777216.
std::int32_t s32(std::uint32_t v) { return static_cast<std::int32_t>(v); }
}  // namespace

TEST(RGBTest, ByteFactorIsTheDoubleNearestOneOver255) {
    EXPECT_EQ(k, 1.0 / 255.0);
    EXPECT_EQ(RGB::getRf(0x800000), 128 * k);
    EXPECT_EQ(RGB::byteToChannel(255), 255 * k);
}

TEST(RGBTest, EightBitGettersRoundHalfAwayFromZeroWithoutLimits) {
    auto c = std::make_shared<RGB>(0.5, -0.5, 1.2);
    EXPECT_EQ(c->getR8(), 128);   // 127.5
    EXPECT_EQ(c->getG8(), -128);  // -127.5
    EXPECT_EQ(c->getB8(), 306);
    auto red = std::make_shared<RGB>(1.2, 0, 0);
    // 1.2 * 255 = 306 needs nine bits, so the red value runs past bit 23 of the 24-bit colour.
    EXPECT_EQ(red->get24(), 306 << 16);
    auto zero = std::make_shared<RGB>();
    EXPECT_EQ(zero->r, 0);
    EXPECT_EQ(zero->get24(), 0);
}

TEST(RGBTest, Set24TakesTheLowByte) {
    auto c = std::make_shared<RGB>();
    c->set24(256, 0, 0);
    // 256 has a low byte of 0, so red becomes 0, not full.
    EXPECT_EQ(c->r, 0.0);
    c->set24(255, 0, 0);
    EXPECT_EQ(c->r, 1.0);
}

TEST(RGBTest, PackedSettersMaskOrSpillAsEachClassDoes) {
    EXPECT_EQ(RGB::setG(0, 256), 0);
    // 256 << 8 is 65536, the lowest bit of red: this class lets green spill over where the other
    // masks it to 0.
    EXPECT_EQ(ARGB::setG(0, 256), 65536);
    EXPECT_EQ(RGB::setB(0x123456, 0x1AB), 0x1234AB);
    EXPECT_EQ(ARGB::setB(0, 0x1AB), 0x1AB);
    EXPECT_EQ(RGB::setR(0x123456, 0x1AB), 0xAB3456);
    EXPECT_EQ(ARGB::setR(0x123456, 0x1AB), 0xAB3456);
    EXPECT_EQ(ARGB::setA(0x123456, 0x180), s32(0x80123456u));
    // Blue 0x103 carries its extra bit into green, where 2 and 1 combine to 3.
    EXPECT_EQ(ARGB::setRGB(s32(0xFF000000u), 1, 2, 0x103), s32(0xFF010303u));
    EXPECT_EQ(RGB::setRGBi(0x1FF, -1, 0x100), 0xFFFF00);
    EXPECT_EQ(ARGB::setARGBi(0x180, 1, 2, 3), s32(0x80010203u));
    // Float setters limit to 0..1 first.
    EXPECT_EQ(RGB::setRf(0, 1.5), 0xFF0000);
    EXPECT_EQ(RGB::setRf(0x123456, -1), 0x003456);
    // 0.5 * 255 = 127.5 rounds to 128, which is 0x80.
    EXPECT_EQ(ARGB::setAf(0, 0.5), s32(0x80000000u));
    EXPECT_EQ(RGB::setRGBf(1, 0.5, 2), 0xFF80FF);
    EXPECT_EQ(ARGB::setARGBf(1, 0, 0, -3), s32(0xFF000000u));
}

TEST(RGBTest, PackedGetters) {
    EXPECT_EQ(ARGB::getA(-1), 255);
    // The top byte must be read as unsigned; a plain signed shift would give -128.
    EXPECT_EQ(ARGB::getA(s32(0x80000000u)), 128);
    EXPECT_EQ(ARGB::getR(s32(0x80112233u)), 0x11);
    EXPECT_EQ(ARGB::getG(s32(0x80112233u)), 0x22);
    EXPECT_EQ(ARGB::getB(s32(0x80112233u)), 0x33);
    EXPECT_EQ(ARGB::getRGB(s32(0x80112233u)), 0x112233);
    EXPECT_EQ(RGB::getR(0xFF8000), 255);
    EXPECT_EQ(RGB::getG(0xFF8000), 128);
    EXPECT_EQ(ARGB::getAf(s32(0x80000000u)), 0.5019607843137255);
}

TEST(RGBTest, ARGBPacksAllFourChannels) {
    auto c = std::make_shared<ARGB>(1, 1, 1, 1);
    // Four full bytes are 0xFFFFFFFF, which is -1 as a signed int.
    EXPECT_EQ(c->get32(), -1);
    EXPECT_EQ(ARGB::getA(c->get32()), 255);
    EXPECT_EQ(c->get24(), 0xFFFFFF);
    auto d = std::make_shared<ARGB>();
    EXPECT_EQ(d->a, 0);
    EXPECT_EQ(d->get32(), 0);
    d->set32(128, 255, 0, 1);
    EXPECT_EQ(d->a, 128 * k);
    EXPECT_EQ(d->r, 1.0);
    EXPECT_EQ(d->b, k);
    d->set24(0, 0, 0);
    EXPECT_EQ(d->a, 128 * k);  // alpha left alone

    auto t = ARGB::toARGB(s32(0x80000000u));
    EXPECT_EQ(t->a, 0.5019607843137255);
    EXPECT_EQ(t->r, 0);
    auto red = ARGB::toARGB(ARGB::RED);
    EXPECT_EQ(red->a, 1.0);
    EXPECT_EQ(red->r, 1.0);
    EXPECT_EQ(red->g, 0.0);
}

TEST(RGBTest, LerpExtrapolatesAndTakesItsArgumentsInEachClassOrder) {
    auto a = std::make_shared<RGB>(0.2, 0.4, 0.6);
    auto b = std::make_shared<RGB>(0.3, 0.1, 1.0);
    auto out = std::make_shared<RGB>();
    // At 2 the result lies as far beyond b as b is from a: red goes from 0.2 past 0.3 to 0.4, and
    // green falls to -0.2 without a limit.
    a->lerp(b, out, 2);
    EXPECT_DOUBLE_EQ(out->r, 2 * 0.3 - 0.2);
    EXPECT_DOUBLE_EQ(out->g, 2 * 0.1 - 0.4);
    EXPECT_DOUBLE_EQ(out->b, 2 * 1.0 - 0.6);
    // The result may be one of the inputs.
    a->lerp(b, a, 0.5);
    EXPECT_DOUBLE_EQ(a->r, 0.25);

    auto x = std::make_shared<ARGB>(0, 0, 0, 0);
    auto y = std::make_shared<ARGB>(1, 1, 0.5, 0);
    x->lerp(y, 0.5, x);
    EXPECT_EQ(x->a, 0.5);
    EXPECT_EQ(x->g, 0.25);

    auto copy = a->copy(std::make_shared<RGB>());
    EXPECT_EQ(copy->r, a->r);
    EXPECT_THROW(a->copy(nullptr), std::exception);
}

TEST(RGBTest, ConstantsAndConstructorByName) {
    EXPECT_EQ(ARGB::BLACK, s32(0xFF000000u));
    EXPECT_EQ(ARGB::YELLOW, s32(0xFFFFFF00u));
    EXPECT_EQ(RGB::MAGENTA, 0xFF00FF);
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.ARGB");
    ASSERT_NE(cls, nullptr);
    rt::StaticLookup white = cls->getStatic("WHITE");
    ASSERT_TRUE(white.found);
    EXPECT_EQ(white.value.intValue(), -1);

    std::vector<rt::Dynamic> args{0.5, 1.0};
    rt::ObjectPtr made = rt::ClassRegistry::instance().createInstance("com.tessary.utils.ARGB", args);
    auto argb = std::dynamic_pointer_cast<ARGB>(made);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->a, 0.5);
    EXPECT_EQ(argb->r, 1.0);
    EXPECT_EQ(argb->b, 0.0);  // missing arguments default to 0
    // The getter is looked up by name and comes back bound to this object; alpha 0.5 gives 127.5,
    // rounded to 128.
    EXPECT_EQ(argb->getFieldByName("getA8").asFunction()->call({}).intValue(), 128);
}

}  // namespace rgb_test
