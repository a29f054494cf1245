/*
 * Checks the colour deficiency kinds as enum values and the weights each one gives a colour
 * matrix. The values are looked up by name in the class registry or by Kind, then passed to
 * applyColorDeficiency on a ColorMatrix. Results are read back as a filter list, as raw values or
 * by transforming a vector. Starting from a new matrix shows a kind's own weights; starting from a
 * changed one shows how they combine with what was there.
 */
#include "com/tessary/utils/ColorDeficiencyTypes.h"
#include "com/tessary/utils/ColorMatrix.h"

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

namespace color_deficiency_types_test {

using com::tessary::utils::ColorDeficiencyTypes;
using com::tessary::utils::ColorMatrix;
using Kind = ColorDeficiencyTypes::Kind;

namespace {
// A new matrix is the identity, so the result holds the kind's weights unmixed, and exact
// comparison is possible.
std::shared_ptr<ColorMatrix> withKind(Kind kind) {
    return std::make_shared<ColorMatrix>()->applyColorDeficiency(ColorDeficiencyTypes::value(kind));
}
}  // namespace

TEST(ColorDeficiencyTypesTest, RegisteredEnumWithIndexesAndTextForms) {
    const rt::EnumInfo* info = rt::ClassRegistry::instance().resolveEnum("com.tessary.utils.ColorDeficiencyTypes");
    ASSERT_NE(info, nullptr);
    // The order matters: a name's place here must match both the enum index and the Kind number it
    // is cast from.
    const char* names[] = {"Protanopia", "Protanomaly", "Deuteranopia", "Deuteranomaly",
                           "Tritanopia", "Tritanomaly", "Achromatopsia", "Achromatomaly"};
    ASSERT_EQ(info->constructors.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        auto v = info->create(names[i]);
        ASSERT_NE(v, nullptr) << names[i];
        EXPECT_EQ(v->index(), i);
        EXPECT_EQ(v->toString(), std::string("ColorDeficiencyTypes.") + names[i]);
        EXPECT_EQ(v, ColorDeficiencyTypes::value(static_cast<Kind>(i)));
    }
    // An unknown name gives null and does not throw.
    EXPECT_EQ(info->create("Monochrome"), nullptr);
}

TEST(ColorDeficiencyTypesTest, ProtanopiaFilterList) {
    auto list = withKind(Kind::Protanopia)->toArray(rt::Array::make());
    // Four rows of five: the weights for red, green, blue and alpha, then the offset.
    const double expected[20] = {0.567, 0.433, 0, 0, 0, 0.558, 0.442, 0, 0, 0,
                                 0, 0.242, 0.758, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list->get(i).toFloat(), expected[i]) << i;
}

TEST(ColorDeficiencyTypesTest, AchromatopsiaMakesGrey) {
    auto m = withKind(Kind::Achromatopsia);
    auto v = m->values();
    // Red, green and blue get the same weights, so the three come out equal. The weights sum to 1,
    // which keeps the brightness of greys.
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(v[row * 5], 0.299);
        EXPECT_EQ(v[row * 5 + 1], 0.587);
        EXPECT_EQ(v[row * 5 + 2], 0.114);
        EXPECT_EQ(v[row * 5 + 3], 0.0);
        EXPECT_EQ(v[row * 5 + 4], 0.0);
    }
}

TEST(ColorDeficiencyTypesTest, RowsKeepWhiteExceptAchromatomalyBlue) {
    for (int k = 0; k < 8; ++k) {
        auto m = withKind(static_cast<Kind>(k));
        // For an input of ones each output is the sum of its row, so 1 means that white stays
        // white. The tolerance covers rounding in the sum.
        auto v = m->transformVector(rt::Array::of({1.0, 1.0, 1.0, 1.0}));
        for (int c = 0; c < 4; ++c) {
            double expected = (k == 7 && c == 2) ? 0.999 : 1.0;
            EXPECT_NEAR(v->get(c).toFloat(), expected, 1e-12) << "kind " << k << " channel " << c;
        }
    }
}

TEST(ColorDeficiencyTypesTest, DropsOffsetsAndMixesAgainWhenRepeated) {
    // Brightness 0.1 leaves offsets of 25.5 on the colour rows, which the filter must clear.
    auto m = std::make_shared<ColorMatrix>()->adjustBrightness(0.1);
    m->applyColorDeficiency(ColorDeficiencyTypes::value(Kind::Tritanomaly));
    EXPECT_EQ(m->m15, 0.0);
    EXPECT_EQ(m->m25, 0.0);
    EXPECT_EQ(m->m35, 0.0);
    EXPECT_EQ(m->m45, 0.0);

    auto twice = withKind(Kind::Deuteranopia);
    twice->applyColorDeficiency(ColorDeficiencyTypes::value(Kind::Deuteranopia));
    // The second pass multiplies the weights and does not replace them. Row 1 is 0.625, 0.375 and
    // row 2 starts with 0.7, so m11 = 0.390625 + 0.2625.
    EXPECT_DOUBLE_EQ(twice->m11, 0.653125);
    EXPECT_EQ(twice->m11, 0.625 * 0.625 + 0.375 * 0.7);
    EXPECT_EQ(twice->m12, 0.625 * 0.375 + 0.375 * 0.3);
    EXPECT_EQ(twice->m13, 0.0);
    EXPECT_EQ(twice->m14, 0.0);
    EXPECT_EQ(twice->m15, 0.0);
}

TEST(ColorDeficiencyTypesTest, ByNameWithEnumValue) {
    auto m = std::make_shared<ColorMatrix>();
    auto fn = m->getFieldByName("applyColorDeficiency").asFunction();
    ASSERT_NE(fn, nullptr);
    fn->call({rt::Dynamic(ColorDeficiencyTypes::value(Kind::Protanomaly))});
    EXPECT_EQ(m->m11, 0.817);
    // There is no neutral kind to fall back on: null is refused with an exception.
    EXPECT_THROW(m->applyColorDeficiency(nullptr), std::exception);
}

}  // namespace color_deficiency_types_test
