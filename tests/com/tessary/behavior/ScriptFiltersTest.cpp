// The scripts' colour filters: the fixed matrices, those built through a
// colour matrix, and what they do to pixels.

#include "com/tessary/behavior/ScriptFilters.h"

#include "com/tessary/utils/ColorMatrix.h"
#include "framework/display/BitmapData.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "support/engine/ScriptStaticCall.h"

#include <gtest/gtest.h>

#include <array>

namespace script_filters_test {

namespace {

using com::tessary::behavior::ScriptFilters;
using com::tessary::utils::ColorMatrix;
using Values = std::array<double, 20>;

// Each expectation starts from its own new matrix, so no adjustment can carry over from the line
// before.
std::shared_ptr<ColorMatrix> identity() { return std::make_shared<ColorMatrix>(); }

TEST(ScriptFilters, FixedMatricesRowByRow) {
    // The twenty values are four rows of five, for the red, green, blue and alpha that come out,
    // and the fifth value in a row is an offset on the 0 to 255 scale. Each grey row sums to 1.5
    // rather than 1, which is why this filter also brightens.
    EXPECT_EQ(ScriptFilters::createGrayscaleFilter()->values(),
              (Values{0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ScriptFilters::createNegativeFilter()->values(),
              (Values{-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ScriptFilters::createSepiaFilter()->values(),
              (Values{0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0}));
    // The pointers are compared here, not the matrices: the two filters hold equal values but must
    // be separate objects.
    EXPECT_NE(ScriptFilters::createSepiaFilter(), ScriptFilters::createSepiaFilter()) << "a new filter each call";
}

TEST(ScriptFilters, ColourMatrixFiltersTakePercentAndDegrees) {
    // Percent is divided by 100 before it reaches the matrix, so 50 becomes 0.5 and -30 becomes
    // -0.3. The values are compared exactly, with no tolerance.
    EXPECT_EQ(ScriptFilters::createBrightnessFilter(50)->values(), identity()->adjustBrightness(0.5)->getFilter()->values());
    EXPECT_EQ(ScriptFilters::createSaturationFilter(-30)->values(), identity()->adjustSaturation(-0.3)->getFilter()->values());
    // Degrees go through undivided. The hue filter also applies a saturation of 1 after the turn,
    // and the expected side repeats that step in the same order because the doubles must match to
    // the last bit.
    EXPECT_EQ(ScriptFilters::createHueFilter(90)->values(), identity()->adjustHue(90)->adjustSaturation(1)->getFilter()->values());
    EXPECT_EQ(ScriptFilters::createTintFilter(0x3366CC, 0.25)->values(), identity()->colorize(0x3366CC, 0.25)->getFilter()->values());
    // A missing amount counts as 1.0, the full tint.
    EXPECT_EQ(ScriptFilters::createTintFilter(0x3366CC, std::nullopt)->values(), identity()->colorize(0x3366CC, 1.0)->getFilter()->values());
    // By name the amount may be left out.
    auto byName = testsupport::callScriptStatic("createTintFilter", {rt::Dynamic(0xFF0000)}).as<fw::ColorMatrixFilter>();
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->values(), identity()->colorize(0xFF0000, 1.0)->getFilter()->values());
}

TEST(ScriptFilters, WhatTheFixedFiltersDoToPixels) {
    struct Case {
        const char* name;
        std::shared_ptr<fw::ColorMatrixFilter> filter;
        std::uint32_t in, out;
    };
    // Worked by hand: grayscale of 40,20,10 hex is (64 + 32 + 16) * 0.5 = 56, or 38 hex, in all
    // three channels. Sepia of black leaves only the offsets 30, 20 and 0, which are 1E, 14 and
    // 00.
    const Case cases[] = {
        {"negative, opaque white", ScriptFilters::createNegativeFilter(), 0xFFFFFFFFu, 0xFF000000u},
        {"negative keeps alpha", ScriptFilters::createNegativeFilter(), 0x80FF0000u, 0x8000FFFFu},
        {"grayscale brightens", ScriptFilters::createGrayscaleFilter(), 0xFF402010u, 0xFF383838u},
        {"sepia offsets", ScriptFilters::createSepiaFilter(), 0xFF000000u, 0xFF1E1400u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::ColorMatrixFilter::apply(c.filter->values(), c.in), c.out) << c.name;
        // Through an image, as filterImage applies it.
        auto image = std::make_shared<fw::BitmapData>(2, 1, true, c.in);
        // The image is both source and destination, so the filter has to work in place. The second
        // pixel is read to show that it goes past the first.
        image->applyFilter(image, image->get_rect(), std::make_shared<fw::Point>(0, 0), c.filter);
        EXPECT_EQ(image->getPixel32(1, 0), c.out) << c.name;
    }
}

}  // namespace

}  // namespace script_filters_test
