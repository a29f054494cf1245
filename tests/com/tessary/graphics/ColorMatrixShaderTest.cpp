// The colour-matrix shader: how init lays a colour matrix into its two
// parameters, and what the program draws under Xvfb.

#include "com/tessary/graphics/ColorMatrixShader.h"

#include "framework/display/Bitmap.h"
#include "framework/display/Sprite.h"
#include "support/GlPixelTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace color_matrix_shader_test {

namespace {

using com::tessary::graphics::ColorMatrixShader;

// Copies a script array into a vector that EXPECT_EQ can compare and print. A null list gives an
// empty vector, so a parameter without a value fails as a mismatch instead of crashing.
std::vector<double> values(const rt::ArrayPtr& list) {
    std::vector<double> out;
    if (list)
        for (const auto& v : list->items()) out.push_back(v.toFloat());
    return out;
}

rt::ArrayPtr matrix(std::initializer_list<double> m) {
    auto list = rt::Array::make();
    for (double v : m) list->push(v);
    return list;
}

// The 20 values form four rows of five, with the row's offset last. Shorter lengths are cut from
// the end, so 19 drops just the alpha row's offset; lengths above 20 are not padded.
rt::ArrayPtr identity(int length = 20) {
    auto m = matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    while (m->length() > length) m->pop();
    return m;
}

// The identity as the mat4 parameter holds it: the same four rows with each fifth value taken out.
const std::vector<double> kIdentity16 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(ColorMatrixShader, InitLaysTheMatrixOutRowByRow) {
    ColorMatrixShader shader;
    ASSERT_TRUE(shader.uMultipliers());
    ASSERT_TRUE(shader.uOffsets());
    EXPECT_EQ(shader.uMultipliers()->type, "mat4");
    EXPECT_EQ(shader.uOffsets()->type, "vec4");
    // The parameters exist from construction, but they hold no value until init runs.
    EXPECT_FALSE(shader.uMultipliers()->value);
    EXPECT_EQ(shader.parameters().size(), 2u) << "the framework's own uniforms are no parameters";

    // With nothing loaded yet, null falls back to the identity; the later null call finds a matrix
    // and leaves it alone.
    shader.init(nullptr);
    EXPECT_EQ(values(shader.uMultipliers()->value), kIdentity16);
    EXPECT_EQ(values(shader.uOffsets()->value), (std::vector<double>{0, 0, 0, 0}));

    // Holding the array itself, not a copy, lets the next check tell an in-place write from a
    // replaced array.
    auto multipliers = shader.uMultipliers()->value;
    shader.init(matrix({1, 2, 3, 4, 255, 6, 7, 8, 9, 51, 11, 12, 13, 14, 0, 16, 17, 18, 19, 102}));
    EXPECT_EQ(shader.uMultipliers()->value, multipliers) << "written in place";
    EXPECT_EQ(values(shader.uMultipliers()->value), (std::vector<double>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19}));
    // Each fifth value is divided by 255: 255 gives 1, 51 gives 0.2, 0 stays 0 and 102 gives 0.4.
    EXPECT_EQ(values(shader.uOffsets()->value), (std::vector<double>{1, 0.2, 0, 0.4}));

    // A loaded matrix stays through init(null).
    shader.init(nullptr);
    EXPECT_EQ(values(shader.uOffsets()->value), (std::vector<double>{1, 0.2, 0, 0.4}));

    // Missing values read as 0, not as the identity's.
    shader.init(matrix({1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(values(shader.uMultipliers()->value), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    shader.init(identity(19));
    EXPECT_EQ(values(shader.uOffsets()->value)[3], 0);
}

TEST(ColorMatrixShader, ParametersByName) {
    auto shader = std::make_shared<ColorMatrixShader>();
    shader->init(identity());
    auto byName = shader->getFieldByName("uOffsets").as<fw::ShaderParameter>();
    EXPECT_EQ(byName, shader->uOffsets());
    // Assigning an array by name sets the parameter's value as it is, without the division by 255
    // that init does, so 0.5 reads back as 0.5.
    shader->setFieldByName("uOffsets", rt::Dynamic(matrix({0.5, 0, 0, 0})));
    EXPECT_EQ(values(shader->uOffsets()->value)[0], 0.5);
    auto init = shader->getFieldByName("init").asFunction();
    ASSERT_TRUE(init);
    // Calling init through its name must overwrite the 0.5 set above with the identity's zero
    // offset.
    init->call({rt::Dynamic(identity())});
    EXPECT_EQ(values(shader->uOffsets()->value)[0], 0);
}

// Renders a small image through the shader and reads back single pixels. Each test picks a matrix
// and two texel colours, calls show once, then samples one point in each half.
class ColorMatrixShaderPixelTest : public testsupport::GlPixelTest {
protected:
    // A 4 x 4 image through the shader at (0, 0): its left half `left`,
    // its right half `right` (ARGB, straight), over a background.
    void show(const rt::ArrayPtr& m, std::uint32_t left, std::uint32_t right, std::uint32_t background = 0x000000) {
        // Added first so that it lies under the image; wherever the shader's result is not opaque,
        // this colour shows through.
        stage_->addChild(filledRect(background, 1, 0, 0, W, H));
        auto image = std::make_shared<fw::BitmapData>(4, 4, true, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) image->setPixel32(x, y, x < 2 ? left : right);
        auto shader = std::make_shared<ColorMatrixShader>();
        shader->init(m);
        auto holder = std::make_shared<fw::Sprite>();
        auto bitmap = std::make_shared<fw::Bitmap>(image);
        // Eight times larger, the image covers 32 x 32 pixels: texels 0 and 1 fill x 0 to 15,
        // texels 2 and 3 fill 16 to 31. The samples at x = 4 and x = 28 fall in texels 0 and 3,
        // well away from the middle edge.
        bitmap->set_scaleX(8);
        bitmap->set_scaleY(8);
        holder->addChild(bitmap);
        // The shader sits on the parent, not on the bitmap, so these tests also cover a
        // container's shader reaching its child.
        holder->set_shader(shader);
        stage_->addChild(holder);
        renderStage();
    }
};

TEST_F(ColorMatrixShaderPixelTest, TheIdentityLeavesTheImageUnchanged) {
    show(identity(), 0xFF336699, 0xFFCC8822);
    EXPECT_TRUE(near(pixel(4, 4), 0x336699));
    EXPECT_TRUE(near(pixel(28, 4), 0xCC8822));
}

TEST_F(ColorMatrixShaderPixelTest, ARedOffsetFillsRedOnOpaqueTexelsOnly) {
    auto m = identity();
    // Index 4 is the red row's offset. 255 becomes 1.0, so red 0x20 saturates to 0xFF while green
    // and blue keep 0x40 and 0x60.
    m->set(4, 255.0);
    // Right half: fully transparent, over a blue background.
    show(m, 0xFF204060, 0x00000000, 0x0000FF);
    EXPECT_TRUE(near(pixel(4, 4), 0xFF4060));
    EXPECT_TRUE(near(pixel(28, 4), 0x0000FF)) << "a transparent texel stays transparent";
}

TEST_F(ColorMatrixShaderPixelTest, AHalfTransparentTexelTakesTheOffsetBeforeItsAlpha) {
    auto m = identity();
    m->set(4, 255.0);
    // Green at half alpha: red becomes (0 + 1) * 0.5 over black.
    show(m, 0x8000FF00, 0x80FF0000);
    // Adding the offset after the alpha multiplication would leave red at full strength here, 0 *
    // 0.5 + 1, instead of 0x80. The tolerance of 4 allows for rounding in the blend.
    EXPECT_TRUE(near(pixel(4, 4), 0x808000, 4));
    // Red at half alpha: (1 + 1) * 0.5 is written, clamped at full.
    EXPECT_TRUE(near(pixel(28, 4), 0xFF0000, 4));
}

TEST_F(ColorMatrixShaderPixelTest, NineteenValuesLeaveTheAlphaOffsetZero) {
    // The left texel would turn more opaque, and so brighter over black, if the absent twentieth
    // value were read as anything above 0.
    show(identity(19), 0x80FF0000, 0xFF00FF00);
    EXPECT_TRUE(near(pixel(4, 4), 0x800000, 4)) << "still half transparent";
    EXPECT_TRUE(near(pixel(28, 4), 0x00FF00));
}

}  // namespace

}  // namespace color_matrix_shader_test
