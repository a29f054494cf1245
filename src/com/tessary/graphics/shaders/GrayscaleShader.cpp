/*
 * Replaces each colour by its weighted brightness; there are no parameters, so the constructor
 * builds the whole effect.
 */
#include "com/tessary/graphics/shaders/GrayscaleShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "";
// The weights add up to 1, so white stays white, while pure green becomes 0.587. Alpha is set to
// 1.
const char* const MAIN =
    "\tfloat grey = dot(texture2D(uImage0, vTexCoord).rgb, vec3(0.299, 0.587, 0.114));\n"
    "\tgl_FragColor = vec4(grey, grey, grey, 1.0);\n";
}  // namespace

GrayscaleShader::GrayscaleShader() {
    build(DECLARATIONS, MAIN);
}

namespace {
const bool registered = rt::ClassBuilder<GrayscaleShader>("com.tessary.graphics.shaders.GrayscaleShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
