/*
 * Builds a fragment program that blends a picture with one colour and feeds it four float
 * properties, three for the colour and one for its share.
 */
#include "com/tessary/graphics/shaders/TintShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "uniform float red;\n"
    "uniform float green;\n"
    "uniform float blue;\n"
    "uniform float amount;\n";
// A channel of 0.8, a tint of 0.4 and amount 0.25 give 0.8 * 0.75 + 0.4 * 0.25 = 0.7; alpha comes
// out as 1.
const char* const MAIN =
    "\tvec4 c = texture2D(uImage0, vTexCoord);\n"
    "\tgl_FragColor = vec4(c.rgb * (1.0 - amount) + vec3(red, green, blue) * amount, 1.0);\n";
}  // namespace

TintShader::TintShader(int color, std::optional<double> amount) {
    build(DECLARATIONS, MAIN);
    setColor(color);
    setAmount(amount.value_or(1.0));
}

// Splits the bytes and scales them to 0..1: 0xFF8000 gives 1, 128 / 255 (about 0.502) and 0.
void TintShader::setColor(int color) {
    setProperty("red", ((color >> 16) & 0xFF) / 255.0);
    setProperty("green", ((color >> 8) & 0xFF) / 255.0);
    setProperty("blue", (color & 0xFF) / 255.0);
}

void TintShader::setAmount(double amount) {
    setProperty("amount", amount);
}

namespace {
const bool registered = rt::ClassBuilder<TintShader>("com.tessary.graphics.shaders.TintShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<int, std::optional<double>>()
                            .method<&TintShader::setColor>("setColor")
                            .method<&TintShader::setAmount>("setAmount")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
