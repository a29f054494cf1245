/*
 * Builds a fragment program that pushes each pixel away from its four neighbours, and hands the
 * strength on as the property named amount, 2 when none is given.
 */
#include "com/tessary/graphics/shaders/SharpenShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "uniform vec2 uResolution;\n"
    "uniform float amount;\n";
// Where the neighbours equal the pixel the differences are 0 and the colour stays. With c 0.5, one
// neighbour 0.4, the rest 0.5 and amount 2, the result is 0.5 + 0.1 * 2 = 0.7. Alpha comes out as
// 1.
const char* const MAIN =
    "\t// The vertical steps use the horizontal reach too.\n"
    "\tfloat reach = 1.0 / uResolution.x;\n"
    "\tvec4 c = texture2D(uImage0, vTexCoord);\n"
    "\tvec4 sum = c;\n"
    "\tsum += (c - texture2D(uImage0, vTexCoord + vec2(reach, 0.0))) * amount;\n"
    "\tsum += (c - texture2D(uImage0, vTexCoord - vec2(reach, 0.0))) * amount;\n"
    "\tsum += (c - texture2D(uImage0, vTexCoord + vec2(0.0, reach))) * amount;\n"
    "\tsum += (c - texture2D(uImage0, vTexCoord - vec2(0.0, reach))) * amount;\n"
    "\tgl_FragColor = vec4(sum.rgb, 1.0);\n";
}  // namespace

SharpenShader::SharpenShader(std::optional<double> amount) {
    build(DECLARATIONS, MAIN);
    setAmount(amount.value_or(2.0));
}

void SharpenShader::setAmount(double amount) {
    setProperty("amount", amount);
}

namespace {
const bool registered = rt::ClassBuilder<SharpenShader>("com.tessary.graphics.shaders.SharpenShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>>()
                            .method<&SharpenShader::setAmount>("setAmount")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
