/*
 * Scales the colour, mixes it with its own grey and then spreads it about 0.5, in one pass. The
 * constructor and the setters store three independent factors as uniforms, where 1 leaves the
 * colours as they are; create() sets one factor and keeps the other two neutral.
 */
#include "com/tessary/graphics/shaders/CSBShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "uniform float contrast;\n"
    "uniform float brightness;\n"
    "uniform float saturation;\n";
// The grey weights add up to 1, so greys survive any saturation, and saturation 0 gives pure grey.
// At contrast 2 a channel of 0.75 becomes -0.5 + 1.5 = 1, and 0.25 becomes 0. The order matters,
// since brightness moves values relative to the fixed point 0.5 before contrast acts.
const char* const MAIN =
    "\tvec3 b = texture2D(uImage0, vTexCoord).rgb * brightness;\n"
    "\tfloat i = dot(b, vec3(0.2125, 0.7154, 0.0721));\n"
    "\tvec3 s = vec3(i) * (1.0 - saturation) + b * saturation;\n"
    "\tgl_FragColor = vec4(vec3(0.5) * (1.0 - contrast) + s * contrast, 1.0);\n";
}  // namespace

CSBShader::CSBShader(std::optional<double> contrast, std::optional<double> brightness, std::optional<double> saturation) {
    build(DECLARATIONS, MAIN);
    setContrast(contrast.value_or(1.0));
    setBrightness(brightness.value_or(1.0));
    setSaturation(saturation.value_or(1.0));
}

void CSBShader::setContrast(double contrast) {
    setProperty("contrast", contrast);
}

void CSBShader::setBrightness(double brightness) {
    setProperty("brightness", brightness);
}

void CSBShader::setSaturation(double saturation) {
    setProperty("saturation", saturation);
}

std::shared_ptr<CSBShader> CSBShader::create(std::optional<std::string> property, std::optional<double> value) {
    const std::string p = property.value_or("contrast");
    const double v = value.value_or(1.0);
    if (p == "contrast") return std::make_shared<CSBShader>(v, 1.0, 1.0);
    if (p == "saturation") return std::make_shared<CSBShader>(1.0, 1.0, v);
    // A misspelt name also lands here and changes the brightness.
    return std::make_shared<CSBShader>(1.0, v, 1.0);
}

namespace {
const bool registered = rt::ClassBuilder<CSBShader>("com.tessary.graphics.shaders.CSBShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>, std::optional<double>, std::optional<double>>()
                            .method<&CSBShader::setContrast>("setContrast")
                            .method<&CSBShader::setBrightness>("setBrightness")
                            .method<&CSBShader::setSaturation>("setSaturation")
                            .staticMethod<&CSBShader::create>("create")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
