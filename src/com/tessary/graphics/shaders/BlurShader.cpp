/*
 * Replaces each pixel by a weighted mean of itself and four samples on either side along one line.
 * The constructor stores radius and direction through the setters, which change only uniforms, so
 * the pass need not be rebuilt. To blur over an area, chain two effects with combine(), one with
 * direction (1, 0) and one with (0, 1).
 */
#include "com/tessary/graphics/shaders/BlurShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "uniform vec2 uResolution;\n"
    "uniform float radius;\n"
    "uniform float dirx;\n"
    "uniform float diry;\n";
// The nine weights add up to 1, so even areas keep their brightness. At radius 2 and width 800 one
// step is 0.0025 of the picture, and the outermost taps lie 0.01 away. Alpha is set to 1.
const char* const MAIN =
    "\t// One step for both directions, from the width.\n"
    "\tvec2 offset = vec2(dirx, diry) * (radius / uResolution.x);\n"
    "\tvec4 sum = texture2D(uImage0, vTexCoord) * 0.2270270270;\n"
    "\tsum += texture2D(uImage0, vTexCoord - 1.0 * offset) * 0.1945945946;\n"
    "\tsum += texture2D(uImage0, vTexCoord + 1.0 * offset) * 0.1945945946;\n"
    "\tsum += texture2D(uImage0, vTexCoord - 2.0 * offset) * 0.1216216216;\n"
    "\tsum += texture2D(uImage0, vTexCoord + 2.0 * offset) * 0.1216216216;\n"
    "\tsum += texture2D(uImage0, vTexCoord - 3.0 * offset) * 0.0540540541;\n"
    "\tsum += texture2D(uImage0, vTexCoord + 3.0 * offset) * 0.0540540541;\n"
    "\tsum += texture2D(uImage0, vTexCoord - 4.0 * offset) * 0.0162162162;\n"
    "\tsum += texture2D(uImage0, vTexCoord + 4.0 * offset) * 0.0162162162;\n"
    "\tgl_FragColor = vec4(sum.rgb, 1.0);\n";
}  // namespace

BlurShader::BlurShader(std::optional<double> radius, std::optional<double> directionX, std::optional<double> directionY) {
    build(DECLARATIONS, MAIN);
    setRadius(radius.value_or(2.0));
    // Both directions default to 1, which gives a diagonal blur; a purely horizontal one needs
    // directionY 0.
    setDirectionX(directionX.value_or(1.0));
    setDirectionY(directionY.value_or(1.0));
}

void BlurShader::setRadius(double radius) {
    setProperty("radius", radius);
}

void BlurShader::setDirectionX(double direction) {
    // The uniform is called dirx, so setProperty() and tweenProperty() need that name.
    setProperty("dirx", direction);
}

void BlurShader::setDirectionY(double direction) {
    setProperty("diry", direction);
}

namespace {
const bool registered = rt::ClassBuilder<BlurShader>("com.tessary.graphics.shaders.BlurShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>, std::optional<double>, std::optional<double>>()
                            .method<&BlurShader::setRadius>("setRadius")
                            .method<&BlurShader::setDirectionX>("setDirectionX")
                            .method<&BlurShader::setDirectionY>("setDirectionY")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
