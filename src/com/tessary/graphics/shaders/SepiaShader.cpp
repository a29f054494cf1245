/*
 * Builds a fragment program that recolours a picture by three weighted sums.
 */
#include "com/tessary/graphics/shaders/SepiaShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "";
// Each weight row ends in 0 to keep alpha out of the sum. White gives 1.351, 1.203 and 0.937, and
// a normalised target clamps the first two to 1.
const char* const MAIN =
    "\tvec4 c = texture2D(uImage0, vTexCoord);\n"
    "\tgl_FragColor = vec4(dot(c, vec4(0.393, 0.769, 0.189, 0.0)), dot(c, vec4(0.349, 0.686, 0.168, 0.0)),\n"
    "\t                    dot(c, vec4(0.272, 0.534, 0.131, 0.0)), c.a);\n";
}  // namespace

SepiaShader::SepiaShader() {
    build(DECLARATIONS, MAIN);
}

namespace {
const bool registered = rt::ClassBuilder<SepiaShader>("com.tessary.graphics.shaders.SepiaShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
