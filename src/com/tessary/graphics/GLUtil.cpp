/*
 * Manages GL textures behind bitmaps through one shared render context. initialize has to find
 * that context first: it takes it from the engine's stage and derives the size limit. The texture
 * calls then go through gl, to make a bitmap around a new texture, bring a bitmap's pixels into
 * its texture, give a texture fresh storage, or drop the pixels held in main memory. The last
 * block registers all of this under script names.
 */
#include "com/tessary/graphics/GLUtil.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/StageView.h"
#include "framework/display/BitmapData.h"
#include "framework/gl/RenderContext.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace com::tessary::graphics {

namespace {
constexpr const char* kClass = "com.tessary.graphics.GLUtil";
// The framework keeps every texture as RGBA.
constexpr int kFormat = fw::RenderContext::RGBA;

// Reads gl anew at each call, so initialize must have found a context before any caller gets here.
fw::RenderContext& context() { return rt::ScriptError::deref(GLUtil::gl); }
}  // namespace

std::shared_ptr<fw::RenderContext> GLUtil::gl;
std::optional<int> GLUtil::textureMaxSize;
int GLUtil::MAX_TEXTURE_CAP = 4096;

void GLUtil::initialize() {
    // gl doubles as the "done" mark. It stays null when no context is found, so a later call tries
    // again.
    if (gl) return;
    auto window = Engine::stage ? Engine::stage->renderContext() : nullptr;
    if (!window) return;
    gl = window;
    const rt::Dynamic value = gl->getParameter(fw::RenderContext::MAX_TEXTURE_SIZE);
    RT_TRACE(kClass, "GL value of MAX_TEXTURE_SIZE: " + value.toString());
    // Half the reported limit, then the cap: 16384 gives 8192 and ends at 4096, while 4096 gives
    // 2048. A null answer counts as 0.
    int size = static_cast<int>((value.isNull() ? 0.0 : value.toFloat()) * 0.5);
    if (size > MAX_TEXTURE_CAP) size = MAX_TEXTURE_CAP;
    textureMaxSize = size;
}

std::shared_ptr<fw::BitmapData> GLUtil::createNewTexture(int size) {
    using GL = fw::RenderContext;
    auto& c = context();
    const int texture = c.createTexture();
    // The parameter and storage calls below act on whatever texture is bound, so binding comes
    // first.
    c.bindTexture(GL::TEXTURE_2D, texture);
    c.texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, GL::CLAMP_TO_EDGE);
    c.texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, GL::CLAMP_TO_EDGE);
    c.texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, GL::NEAREST);
    // GL's default minifying filter expects mipmaps. Only level 0 is specified here, so the
    // texture would be incomplete without this line.
    c.texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, GL::NEAREST);
    c.texImage2D(GL::TEXTURE_2D, 0, kFormat, size, size, 0, kFormat, GL::UNSIGNED_BYTE);
    // Starts at 0 x 0, as the size comes with the adopted texture.
    auto bitmap = std::make_shared<fw::BitmapData>(0, 0, true, 0);
    bitmap->adoptTexture(gl, texture, size, size);
    return bitmap;
}

void GLUtil::uploadTexture(const std::shared_ptr<fw::BitmapData>& bitmap, bool drop) {
    auto& image = rt::ScriptError::deref(bitmap);
    const int texture = image.getTexture(gl);
    // Without a texture the pixels are all there is: keep them.
    if (drop && texture != 0) disposeSoftwareBuffer(bitmap);
}

void GLUtil::clearTexture(const std::shared_ptr<fw::BitmapData>& bitmap) {
    using GL = fw::RenderContext;
    auto& image = rt::ScriptError::deref(bitmap);
    auto& c = context();
    // Binding must come before texImage2D, or another texture would lose its contents.
    c.bindTexture(GL::TEXTURE_2D, image.getTexture(gl));
    c.texImage2D(GL::TEXTURE_2D, 0, kFormat, image.get_width(), image.get_height(), 0, kFormat, GL::UNSIGNED_BYTE);
}

void GLUtil::disposeSoftwareBuffer(const std::shared_ptr<fw::BitmapData>& bitmap) {
    rt::ScriptError::deref(bitmap).disposeSoftwareBuffer();
}

namespace {
const bool registered = rt::ClassBuilder<GLUtil>("com.tessary.graphics.GLUtil")
                            .noConstructor()
                            .staticMethod<&GLUtil::initialize>("initialize")
                            .staticMethod<&GLUtil::createNewTexture>("createNewTexture")
                            .staticMethod<&GLUtil::uploadTexture>("uploadTexture")
                            .staticMethod<&GLUtil::clearTexture>("clearTexture")
                            .staticMethod<&GLUtil::disposeSoftwareBuffer>("disposeSoftwareBuffer")
                            .staticField<&GLUtil::gl>("gl")
                            .staticField<&GLUtil::textureMaxSize>("textureMaxSize")
                            .staticField<&GLUtil::MAX_TEXTURE_CAP>("MAX_TEXTURE_CAP")
                            .done();
}

}  // namespace com::tessary::graphics
