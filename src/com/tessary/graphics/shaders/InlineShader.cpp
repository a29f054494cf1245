/*
 * Makes an effect from a complete fragment text handed in by the caller.
 */
#include "com/tessary/graphics/shaders/InlineShader.h"

#include "com/tessary/graphics/shaders/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics::shaders {

// Bypasses build(), so the common header is not added here and the source has to bring its own
// declarations.
InlineShader::InlineShader(const std::string& source) { model = std::make_shared<PostProcess>(source, true); }

namespace {
const bool registered = rt::ClassBuilder<InlineShader>("com.tessary.graphics.shaders.InlineShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::string>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
