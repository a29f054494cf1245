/*
 * Adds to each pixel the squared, weighted sum of a grid of samples around it, with a multiplier
 * chosen by the pixel's own red. The constructor builds the pass first and then stores all nine
 * parameters as uniforms; later changes go through setProperty() or tweenProperty() under the
 * uniform names.
 */
#include "com/tessary/graphics/shaders/BloomShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
// The limit here is a separate literal from BloomShader::MAX_SAMPLES, so change both together.
const char* const DECLARATIONS =
    "const int MAX_SAMPLES = 32;\n"
    "uniform float currPixelWeight;\n"
    "uniform float neighborPixelWeight;\n"
    "uniform float sampleX;\n"
    "uniform float sampleY;\n"
    "uniform float lowThreshold;\n"
    "uniform float mediumThreshold;\n"
    "uniform float lowMultiplier;\n"
    "uniform float mediumMultiplier;\n"
    "uniform float highMultiplier;\n";
// The grid runs from -s to s - 1, so the defaults 4 and 3 give rows -4 to 3 and columns -3 to 2,
// 48 samples. In an even area of value 0.5 their sum is 48 * 0.5 * 0.25 = 6, and the middle band
// yields 36 * 0.009 + 0.5 = 0.824.
const char* const MAIN =
    "\tvec4 centre = texture2D(uImage0, vTexCoord);\n"
    "\tvec4 sum = vec4(0.0);\n"
    "\tint sx = int(sampleX);\n"
    "\tint sy = int(sampleY);\n"
    "\tfor (int a = 0; a < 2 * MAX_SAMPLES; a++) {\n"
    "\t\tif (a >= 2 * sx) break;\n"
    "\t\tfloat i = float(a - sx);\n"
    "\t\tfor (int b = 0; b < 2 * MAX_SAMPLES; b++) {\n"
    "\t\t\tif (b >= 2 * sy) break;\n"
    "\t\t\tfloat j = float(b - sy);\n"
    "\t\t\tsum += texture2D(uImage0, vTexCoord + vec2(j, i) * neighborPixelWeight) * currPixelWeight;\n"
    "\t\t}\n"
    "\t}\n"
    "\tif (centre.r < lowThreshold) {\n"
    "\t\tgl_FragColor = sum * sum * lowMultiplier + centre;\n"
    "\t} else if (centre.r < mediumThreshold) {\n"
    "\t\tgl_FragColor = sum * sum * mediumMultiplier + centre;\n"
    "\t} else {\n"
    "\t\tgl_FragColor = sum * sum * highMultiplier + centre;\n"
    "\t}\n";
}  // namespace

BloomShader::BloomShader(std::optional<double> currPixelWeight, std::optional<double> neighborPixelWeight, std::optional<double> sampleX, std::optional<double> sampleY, std::optional<double> lowThreshold, std::optional<double> mediumThreshold, std::optional<double> lowMultiplier, std::optional<double> mediumMultiplier, std::optional<double> highMultiplier) {
    build(DECLARATIONS, MAIN);
    setProperty("currPixelWeight", currPixelWeight.value_or(0.25));
    setProperty("neighborPixelWeight", neighborPixelWeight.value_or(0.004));
    // Half the number of grid rows, as sampleY is half the number of columns. int() cuts off
    // fractions, and 0 in either leaves the picture unchanged.
    setProperty("sampleX", sampleX.value_or(4.0));
    setProperty("sampleY", sampleY.value_or(3.0));
    setProperty("lowThreshold", lowThreshold.value_or(0.4));
    setProperty("mediumThreshold", mediumThreshold.value_or(0.6));
    // The default multipliers fall as red rises, so bright pixels get a smaller share of the glow.
    setProperty("lowMultiplier", lowMultiplier.value_or(0.012));
    setProperty("mediumMultiplier", mediumMultiplier.value_or(0.009));
    setProperty("highMultiplier", highMultiplier.value_or(0.0075));
}

namespace {
const bool registered = rt::ClassBuilder<BloomShader>("com.tessary.graphics.shaders.BloomShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>, std::optional<double>>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
