/*
 * Builds a fragment program that blacks out alternate horizontal bands, and passes their height on
 * as the property named scale, 1 when none is given.
 */
#include "com/tessary/graphics/shaders/ScanlineShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "uniform vec2 uResolution;\n"
    "uniform float scale;\n";
// With 480 rows and scale 2, row 5 falls in band floor(5 / 2) = 2, which is even and black; band 3
// shows the picture. The scale is a divisor and must not be 0.
const char* const MAIN =
    "\tfloat band = floor(vTexCoord.y * uResolution.y / scale);\n"
    "\tif (mod(band, 2.0) == 0.0) {\n"
    "\t\tgl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "\t} else {\n"
    "\t\tgl_FragColor = texture2D(uImage0, vTexCoord);\n"
    "\t}\n";
}  // namespace

ScanlineShader::ScanlineShader(std::optional<double> scale) {
    build(DECLARATIONS, MAIN);
    setScale(scale.value_or(1.0));
}

void ScanlineShader::setScale(double scale) {
    setProperty("scale", scale);
}

namespace {
const bool registered = rt::ClassBuilder<ScanlineShader>("com.tessary.graphics.shaders.ScanlineShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>>()
                            .method<&ScanlineShader::setScale>("setScale")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
