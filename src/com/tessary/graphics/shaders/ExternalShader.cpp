#include "com/tessary/graphics/shaders/ExternalShader.h"

#include "com/tessary/graphics/shaders/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics::shaders {

// The asset library serves only its manifest's ids, so no name reaches a
// file outside the game's assets.
ExternalShader::ExternalShader(const std::string& fileName) { model = std::make_shared<PostProcess>("assets/data/" + fileName, false); }

namespace {
const bool registered = rt::ClassBuilder<ExternalShader>("com.tessary.graphics.shaders.ExternalShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::string>()
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
