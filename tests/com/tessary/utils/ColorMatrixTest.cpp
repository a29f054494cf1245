/*
 * Checks the colour matrix: four rows of four weights and an offset, for red, green, blue and
 * alpha. Most operations multiply into the current matrix and return it for chaining, so their
 * order counts and earlier offsets are lost, while rotations and shears start over. The results
 * are read as rows, as a filter list, or by sending vectors and ARGB colours through the matrix.
 * Filters made from one matrix share its list, so a later getFilter also changes the earlier ones.
 */
#include "com/tessary/utils/ARGB.h"
#include "com/tessary/utils/ColorMatrix.h"

#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace color_matrix_test {

using com::tessary::utils::ARGB;
using com::tessary::utils::ColorMatrix;

namespace {

// The luminance weights expected in the results. They sum to 1, so a grey keeps its value when
// desaturated.
constexpr double LR = 0.212671, LG = 0.71516, LB = 0.072169;

std::shared_ptr<ColorMatrix> fresh() { return std::make_shared<ColorMatrix>(); }

using Row = std::array<double, 5>;

// Rows count from 1, as in the field names m11 to m45, while the values are a flat list from 0:
// row 2 starts at index 5.
Row row(const ColorMatrix& m, int r) {
    auto v = m.values();
    auto at = static_cast<std::size_t>((r - 1) * 5);
    return {v[at], v[at + 1], v[at + 2], v[at + 3], v[at + 4]};
}

// Compares exactly, so expected values must be written with the same arithmetic as the matrix
// uses, down to rounding.
void expectRow(const ColorMatrix& m, int r, Row expected) {
    Row got = row(m, r);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(got[i], expected[i]) << "row " << r << " column " << i + 1;
}

const Row I1{1, 0, 0, 0, 0}, I2{0, 1, 0, 0, 0}, I3{0, 0, 1, 0, 0}, I4{0, 0, 0, 1, 0};

// The default tolerance of 0 demands exact values. Hue rotations pass a small one because their
// products round.
void expectIdentity(const ColorMatrix& m, double tolerance = 0) {
    const Row ids[4] = {I1, I2, I3, I4};
    for (int r = 1; r <= 4; ++r) {
        Row got = row(m, r);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(got[i], ids[r - 1][i], tolerance) << "row " << r;
    }
}

}  // namespace

TEST(ColorMatrixTest, NewMatrixIsTheIdentityInFilterLayout) {
    auto m = fresh();
    auto list = m->toArray(rt::Array::make());
    ASSERT_EQ(list->length(), 20);
    const double expected[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list->get(i).toFloat(), expected[i]) << i;
    // toArray fills the list it is given; the matrix's own list stays empty until getFilter is
    // called.
    EXPECT_EQ(m->matrix->length(), 0);
    EXPECT_FALSE(m->hueInitialized);
}

TEST(ColorMatrixTest, ConcatenationDropsOldOffsets) {
    auto m = fresh();
    m->adjustBrightness(0.1);
    expectRow(*m, 1, {1, 0, 0, 0, 25.5});
    expectRow(*m, 3, {0, 0, 1, 0, 25.5});
    expectRow(*m, 4, I4);
    // The second step's offsets go through the old weights; the old offsets go.
    m->adjustBrightness(0.1);
    // Still 25.5 and not 51: brightness steps do not add up.
    expectRow(*m, 2, {0, 1, 0, 0, 25.5});
    m->desaturate();
    expectRow(*m, 1, {LR, LG, LB, 0, 0});
}

TEST(ColorMatrixTest, NeutralArgumentsKeepTheIdentity) {
    auto m = fresh();
    // Each step must be exactly neutral, as no tolerance is given. Calling setChannels with no
    // arguments passes each channel to itself.
    m->adjustContrast(0)->adjustSaturation(1)->adjustHue(0)->setMultiplicators()->setChannels();
    expectIdentity(*m);
}

TEST(ColorMatrixTest, WorkedRows) {
    auto sat = fresh()->adjustSaturation(0);
    for (int r = 1; r <= 3; ++r) expectRow(*sat, r, {LR, LG, LB, 0, 0});

    // The default factor is 256 and the offset is -256 * 128 = -32768. A grey of 128 gives 0 and
    // one of 129 gives 256, so limiting to bytes leaves black or white.
    auto th = fresh()->threshold(128);
    for (int r = 1; r <= 3; ++r) expectRow(*th, r, {256 * LR, 256 * LG, 256 * LB, 0, -32768});
    EXPECT_EQ(th->m11, 54.443776);
    EXPECT_EQ(th->m12, 183.08096);
    EXPECT_EQ(th->m13, 18.475264);
    expectRow(*th, 4, I4);

    // Each row is the luminance scaled by that channel of the tint, so pure red leaves green and
    // blue empty.
    auto tint = fresh()->colorize(0xFF0000);
    expectRow(*tint, 1, {LR, LG, LB, 0, 0});
    expectRow(*tint, 2, {0, 0, 0, 0, 0});
    expectRow(*tint, 3, {0, 0, 0, 0, 0});
    expectRow(*tint, 4, I4);

    auto half = fresh()->colorize(0x0000FF, 0.5);
    expectRow(*half, 1, {0.5, 0, 0, 0, 0});
    // Half the tint plus half the original: the tint gives 0.5 of each luminance weight, and the
    // original blue adds 0.5.
    expectRow(*half, 3, {0.5 * 1 * LR, 0.5 * LG, 0.5 * LB + 0.5, 0, 0});

    // Each argument is a bit mask of source channels, 1, 2, 4 and 8 for red, green, blue and
    // alpha, and the chosen ones are averaged. 15 takes four at 0.25 each, 3 takes red and green
    // at 0.5.
    auto ch = fresh()->setChannels(15);
    expectRow(*ch, 1, {0.25, 0.25, 0.25, 0.25, 0});
    auto mix = fresh()->setChannels(0, 3, 0x14);  // higher bits ignored
    expectRow(*mix, 1, {0, 0, 0, 0, 0});
    expectRow(*mix, 2, {0.5, 0.5, 0, 0, 0});
    expectRow(*mix, 3, {0, 0, 1, 0, 0});

    // The weight is 1 plus the contrast, and the offset keeps 128 in place: 2 * 128 - 128 = 128
    // and 0.5 * 128 + 64 = 128.
    auto con = fresh()->adjustContrastRGB(1, 0, -0.5);
    expectRow(*con, 1, {2, 0, 0, 0, -128});
    expectRow(*con, 3, {0, 0, 0.5, 0, 64});

    auto inv = fresh()->invert();
    expectRow(*inv, 1, {-1, 0, 0, 0, 255});
    // A second concatenation drops the inversion's offsets.
    inv->invertAlpha();
    expectRow(*inv, 1, {-1, 0, 0, 0, 0});
    expectRow(*inv, 4, {0, 0, 0, -1, 255});

    auto avg = fresh()->average();
    // The plain average uses thirds cut to eight digits, while averageRGB2Alpha below uses 1.0 /
    // 3. The exact comparison keeps the two apart.
    expectRow(*avg, 2, {0.33333333, 0.33333333, 0.33333333, 0, 0});
    auto a2 = fresh()->averageRGB2Alpha();
    // The colour rows ignore their input and give a constant 255, so the picture turns white and
    // its brightness moves to alpha.
    expectRow(*a2, 1, {0, 0, 0, 0, 255});
    expectRow(*a2, 4, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0});
    auto l2 = fresh()->luminance2Alpha();
    expectRow(*l2, 4, {LR, LG, LB, 0, 0});
    auto ac = fresh()->adjustAlphaContrast(1);
    expectRow(*ac, 4, {0, 0, 0, 2, -128});
    auto ta = fresh()->thresholdAlpha(0.5, 2);
    // The offset is minus threshold times factor: -0.5 * 2 = -1.
    expectRow(*ta, 4, {0, 0, 0, 2, -1});
}

TEST(ColorMatrixTest, ConcatenationOrderLetsTheNewOperationActFirst) {
    // The brightness offset goes through the inverted weights; the
    // inversion's own offset is dropped.
    auto m = fresh()->invert()->adjustBrightness(0.1);
    expectRow(*m, 1, {-1, 0, 0, 0, -25.5});
    auto v = m->transformVector(rt::Array::of({10.0, 0.0, 0.0, 1.0}));
    // The vector result is not limited to the byte range, so -35.5 comes back as it is.
    EXPECT_EQ(v->get(0).toFloat(), -10 - 25.5);

    auto a = fresh()->setMultiplicators(2, 1, 1, 1);
    auto b = fresh()->adjustBrightness(1);
    // Here a is the left factor and also the destination. The offset 255 of b goes through a's red
    // weight 2, giving 510.
    ColorMatrix::mulMatrixMatrix(a, b, a);
    expectRow(*a, 1, {2, 0, 0, 0, 510});
}

TEST(ColorMatrixTest, RotationsReplaceTheMatrix) {
    auto m = fresh()->adjustBrightness(1)->rotateRed(90);
    expectRow(*m, 1, I1);  // the brightness is gone
    EXPECT_NE(m->m22, 0.0);
    // Not quite zero: the angle in radians misses a quarter turn by about 4.6e-14. The sines still
    // round to exactly 1 and -1.
    EXPECT_NEAR(m->m22, 4.6e-14, 1e-15);
    EXPECT_EQ(m->m33, m->m22);
    EXPECT_EQ(m->m23, -1.0);
    EXPECT_EQ(m->m32, 1.0);
    // A shear starts over too: row 3 is the identity again, with nothing left of the rotation.
    m->shearGreen(0.5, 0.25);
    expectRow(*m, 2, {0.5, 1, 0.25, 0, 0});
    expectRow(*m, 3, I3);
}

TEST(ColorMatrixTest, ClearChannelsZeroesWholeRows) {
    auto m = fresh()->adjustBrightness(0.5)->clearChannels(true);
    expectRow(*m, 1, {0, 0, 0, 0, 0});
    // Rows that are not cleared keep their offsets, here 0.5 * 255 = 127.5.
    expectRow(*m, 2, {0, 1, 0, 0, 127.5});
    m->clearChannels(false, false, false, true);
    expectRow(*m, 4, {0, 0, 0, 0, 0});
}

TEST(ColorMatrixTest, TransformVectorAppliesOffsetsAndFillsMissingEntries) {
    auto m = fresh()->adjustBrightnessRGB(0.1, 0.2, 0.3);
    // Missing entries count as 0, so what comes out is the offset column alone.
    auto v = m->transformVector(rt::Array::make());
    ASSERT_EQ(v->length(), 4);
    EXPECT_EQ(v->get(0).toFloat(), m->m15);
    EXPECT_EQ(v->get(1).toFloat(), m->m25);
    EXPECT_EQ(v->get(2).toFloat(), m->m35);
    EXPECT_EQ(v->get(3).toFloat(), m->m45);
}

TEST(ColorMatrixTest, ApplyMatrixRoundsAndLimitsOnTheByteScale) {
    auto target = std::make_shared<ARGB>();
    struct Case {
        double red;
        // Below 0 and above 255 are limited, and values between are rounded, with the half at
        // 127.5 going up to 128.
        double stored;
    } cases[] = {{-0.3, 0}, {0.4, 0}, {254.6, 255}, {300, 255}, {127.49, 127}, {127.5, 128}};
    for (const Case& c : cases) {
        auto source = std::make_shared<ARGB>(0, c.red, 0, 0);
        fresh()->applyMatrix(source, target);
        EXPECT_EQ(target->r, c.stored) << c.red;
    }
    // Every channel from its own row; alpha from row 4.
    auto m = fresh()->invert();
    // ARGB takes alpha first. Inverting leaves alpha at 200 and turns red 10 into 255 - 10 = 245.
    auto out = m->applyMatrix(std::make_shared<ARGB>(200, 10, 20, 30), target);
    EXPECT_EQ(out, target);
    EXPECT_EQ(target->a, 200);
    EXPECT_EQ(target->r, 245);
    EXPECT_EQ(target->g, 235);
    EXPECT_EQ(target->b, 225);
}

TEST(ColorMatrixTest, SetAndToArrayUseTheFilterLayout) {
    auto m = fresh();
    // Shorter than the matrix, so toArray has to overwrite these entries and extend the list.
    auto list = rt::Array::of({9, 9, 9});
    m->set(rt::Array::of({2, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
    m->toArray(list);
    EXPECT_EQ(list->get(0).toFloat(), 2);
    EXPECT_EQ(list->get(4).toFloat(), 7);
    // Entries after 19 stay.
    auto longer = rt::Array::make();
    for (int i = 0; i < 22; ++i) longer->push(-1);
    m->toArray(longer);
    EXPECT_EQ(longer->length(), 22);
    EXPECT_EQ(longer->get(21).toFloat(), -1);
}

TEST(ColorMatrixTest, BlendMixesEveryValue) {
    auto a = fresh();
    auto b = fresh()->adjustBrightness(1);
    // 0.25 is the share of the second matrix: the offset is a quarter of 255, and a weight that is
    // 1 in both stays 1.
    auto r = ColorMatrix::blendMatrixMatrix(a, b, fresh(), 0.25);
    EXPECT_EQ(r->m15, 255 * 0.25);
    EXPECT_EQ(r->m11, 1.0);
}

TEST(ColorMatrixTest, RotateHueKeepsLuminanceAndUndoesItself) {
    auto m = fresh()->rotateHue(0);
    expectIdentity(*m, 1e-12);
    EXPECT_TRUE(m->hueInitialized);
    auto pre = m->preHue;
    m->rotateHue(120);
    EXPECT_EQ(m->preHue, pre);  // built once
    // Hue rotation keeps luminance by these weights, which differ from LR, LG and LB above.
    const double l2[3] = {0.3086, 0.6094, 0.082};
    const double colours[][3] = {{255, 0, 0}, {0, 255, 0}, {10, 200, 90}, {128, 128, 128}};
    for (const auto& c : colours) {
        auto v = m->transformVector(rt::Array::of({c[0], c[1], c[2], 255.0}));
        double before = l2[0] * c[0] + l2[1] * c[1] + l2[2] * c[2];
        double after = l2[0] * v->get(0).toFloat() + l2[1] * v->get(1).toFloat() + l2[2] * v->get(2).toFloat();
        EXPECT_NEAR(after, before, 1e-9);
    }
    // A pure red moves away from red.
    auto red = m->transformVector(rt::Array::of({255.0, 0.0, 0.0, 255.0}));
    // The identity would pass the luminance check as well, so this shows that the colour really
    // changed.
    EXPECT_LT(red->get(0).toFloat(), 200);
    // Hue rotations build on the current matrix: 120 + 240 is a full turn.
    m->rotateHue(240);
    expectIdentity(*m, 1e-9);
}

TEST(ColorMatrixTest, ByNameDefaultsAndChaining) {
    std::vector<rt::Dynamic> none;
    rt::ObjectPtr obj = rt::ClassRegistry::instance().createInstance("com.tessary.utils.ColorMatrix", none);
    auto m = std::dynamic_pointer_cast<ColorMatrix>(obj);
    ASSERT_NE(m, nullptr);
    rt::FunctionPtr threshold = obj->getFieldByName("threshold").asFunction();
    ASSERT_NE(threshold, nullptr);
    rt::Dynamic chained = threshold->call({128.0, rt::Dynamic()});
    // The same object comes back, so chaining works through calls by name too.
    EXPECT_EQ(chained.objectValue(), obj);
    EXPECT_EQ(m->m15, -32768.0);  // null factor is the default 256
    obj->getFieldByName("setChannels").asFunction()->call({});
    expectRow(*m, 4, I4);
    EXPECT_EQ(m->m45, 0.0);
    obj->setFieldByName("m11", 3);
    EXPECT_EQ(m->m11, 3.0);
}

TEST(ColorMatrixTest, TheWeightsAreConstantsByName) {
    const rt::ClassInfo* cls = rt::ClassRegistry::instance().resolveClass("com.tessary.utils.ColorMatrix");
    ASSERT_NE(cls, nullptr);
    const std::pair<const char*, double> weights[] = {{"LUMA_R", LR},       {"LUMA_G", LG},       {"LUMA_B", LB},      {"LUMA_R2", 0.3086},
                                                      {"LUMA_G2", 0.6094}, {"LUMA_B2", 0.082}, {"INV3", 1.0 / 3.0}};
    for (const auto& [name, value] : weights) {
        // Writing is refused, and the value read afterwards must be unchanged.
        EXPECT_FALSE(cls->setStatic(name, 0.5)) << name;
        rt::StaticLookup read = cls->getStatic(name);
        ASSERT_TRUE(read.found) << name;
        EXPECT_EQ(read.value.toFloat(), value) << name;
    }
}

TEST(ColorMatrixTest, FiltersShareTheMatrixList) {
    auto m = fresh();
    auto first = m->getFilter();
    ASSERT_EQ(m->matrix->length(), 20);
    EXPECT_EQ(first->matrix, m->matrix);
    EXPECT_EQ(first->values()[0], 1.0);
    m->adjustBrightness(0.1);
    auto second = m->getFilter();
    EXPECT_NE(first, second);
    // The list is refilled in place, not appended to, so it stays at 20 entries.
    EXPECT_EQ(m->matrix->length(), 20);
    // Both filters hold the one list, now with the latest values.
    EXPECT_EQ(first->values()[4], 25.5);
    EXPECT_EQ(second->values()[4], 25.5);
}

}  // namespace color_matrix_test
