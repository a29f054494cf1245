/*
 * Builds the fragment program that turns a picture into its negative and registers the class under
 * its runtime name.
 */
#include "com/tessary/graphics/shaders/InvertShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
const char* const DECLARATIONS =
    "";
// Each colour channel is taken from 1, so 0.2 becomes 0.8; alpha is kept.
const char* const MAIN =
    "\tvec4 c = texture2D(uImage0, vTexCoord);\n"
    "\tgl_FragColor = vec4(1.0 - c.r, 1.0 - c.g, 1.0 - c.b, c.a);\n";
}  // namespace

InvertShader::InvertShader() {
    build(DECLARATIONS, MAIN);
}

namespace {
const bool registered = rt::ClassBuilder<InvertShader>("com.tessary.graphics.shaders.InvertShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
