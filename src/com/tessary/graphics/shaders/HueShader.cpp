/*
 * Splits each colour into one value and a pair read as length and angle, adds hue to the angle and
 * turns the result back into a colour. The constructor builds the pass and calls setHue(), which
 * converts degrees to radians.
 */
#include "com/tessary/graphics/shaders/HueShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
constexpr double PI = 3.141592653589793;
const char* const DECLARATIONS =
    "uniform float hue;\n";
// The turn changes only the angle of the pair; its length chroma goes into u and v as it was.
const char* const MAIN =
    "\tvec3 c = texture2D(uImage0, vTexCoord).rgb;\n"
    "\tfloat y0 = 0.299 * c.r + 0.595716 * c.g + 0.211456 * c.b;\n"
    "\tfloat y1 = 0.587 * c.r - 0.274453 * c.g - 0.522591 * c.b;\n"
    "\tfloat y2 = 0.114 * c.r - 0.321263 * c.g + 0.311135 * c.b;\n"
    "\tfloat chroma = sqrt(y2 * y2 + y1 * y1);\n"
    "\t// Grey has no hue: atan(0, 0) is left undefined by GLSL.\n"
    "\tfloat angle = (chroma > 0.0 ? atan(y2, y1) : 0.0) + hue;\n"
    "\tfloat u = chroma * cos(angle);\n"
    "\tfloat v = chroma * sin(angle);\n"
    "\tgl_FragColor = vec4(y0 + u + v, 0.9563 * y0 - 0.2721 * u - 1.1070 * v, 0.6210 * y0 - 0.6474 * u + 1.7046 * v, 1.0);\n";
}  // namespace

HueShader::HueShader(std::optional<double> hue, std::optional<bool> inDegrees) {
    build(DECLARATIONS, MAIN);
    setHue(hue.value_or(0), inDegrees);
}

void HueShader::setHue(double hue, std::optional<bool> inDegrees) {
    // The shader expects radians: 90 degrees become about 1.5708. The value replaces the previous
    // angle rather than adding to it, and a tween of the uniform needs radians too.
    setProperty("hue", inDegrees.value_or(true) ? hue * (PI / 180) : hue);
}

namespace {
const bool registered = rt::ClassBuilder<HueShader>("com.tessary.graphics.shaders.HueShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>, std::optional<bool>>()
                            .method<&HueShader::setHue>("setHue")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
