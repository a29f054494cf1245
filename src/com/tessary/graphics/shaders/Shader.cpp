/*
 * Chooses a GL context and turns stage texts into a linked program on it. The constructor takes
 * the context once, compiles and attaches each record's text in turn, then links; a failed stage
 * returns early and leaves program set but unlinked. Lookups and bind use the context kept at
 * construction, while compile asks context() anew, so a context swapped later affects only new
 * objects and direct compile calls.
 */
#include "com/tessary/graphics/shaders/Shader.h"

#include "com/tessary/Engine.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/graphics/GLUtil.h"
#include "framework/gl/RenderContext.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Trace.h"

namespace com::tessary::graphics::shaders {

namespace {
constexpr const char* CLASS = "com.tessary.graphics.shaders.Shader";

std::shared_ptr<fw::RenderContext>& installed() {
    static std::shared_ptr<fw::RenderContext> gl;
    return gl;
}
}  // namespace

// Worked out on each call and not remembered, so a stage that appears later is found then.
std::shared_ptr<fw::RenderContext> Shader::context() {
    if (installed()) return installed();
    if (GLUtil::gl) return GLUtil::gl;
    return Engine::stage ? Engine::stage->renderContext() : nullptr;
}

// Passing null removes the override, and context() goes back to the other two sources.
void Shader::useContext(std::shared_ptr<fw::RenderContext> gl) { installed() = std::move(gl); }

Shader::Shader(const rt::ArrayPtr& sources) : gl_(context()) {
    if (!gl_) return;
    program = gl_->createProgram();
    if (sources) {
        for (const rt::Dynamic& record : sources->items()) {
            // A record that is no object counts as an empty vertex text.
            auto object = record.isObject() ? record.objectValue() : nullptr;
            const std::string src = object ? object->getFieldByName("src").toString() : std::string();
            const rt::Dynamic fragment = object ? object->getFieldByName("fragment") : rt::Dynamic();
            const int type = !fragment.isNull() && fragment.toBool() ? fw::RenderContext::FRAGMENT_SHADER : fw::RenderContext::VERTEX_SHADER;
            const std::optional<int> shader = compile(src, type);
            // A stage that failed ends the build: nothing more is compiled or linked.
            if (!shader) return;
            gl_->attachShader(program, *shader);
            // It lives on while attached.
            gl_->deleteShader(*shader);
        }
    }
    gl_->linkProgram(program);
    // A failed link is traced and the handle kept; the object does not record the failure, so
    // callers notice it only through the lookups.
    if (gl_->getProgramParameter(program, fw::RenderContext::LINK_STATUS).toInt() == 0) {
        RT_TRACE(CLASS, gl_->getProgramInfoLog(program));
        RT_TRACE(CLASS, "VALIDATE_STATUS: " + gl_->getProgramParameter(program, fw::RenderContext::VALIDATE_STATUS).toString());
        RT_TRACE(CLASS, "ERROR: " + std::to_string(gl_->getError()));
    }
}

// The returned handle belongs to the caller, who has to delete it, as the constructor does once it
// is attached.
std::optional<int> Shader::compile(const std::string& source, int type) {
    auto gl = context();
    if (!gl) return std::nullopt;
    const int shader = gl->createShader(type);
    gl->shaderSource(shader, source);
    gl->compileShader(shader);
    if (gl->getShaderParameter(shader, fw::RenderContext::COMPILE_STATUS).toInt() == 0) {
        RT_TRACE(CLASS, gl->getShaderInfoLog(shader));
        RT_TRACE(CLASS, "From source:\n" + source);
        return std::nullopt;
    }
    return shader;
}

// Without a context the answer is -1, the same as GL's for an unknown name, so callers need only
// one test.
int Shader::attribute(const std::string& name) { return gl_ ? gl_->getAttribLocation(program, name) : -1; }

int Shader::uniform(const std::string& name) { return gl_ ? gl_->getUniformLocation(program, name) : -1; }

void Shader::bind() {
    if (gl_) gl_->useProgram(program);
}

namespace {
const bool registered = rt::ClassBuilder<Shader>(CLASS)
                            .constructor<rt::ArrayPtr>()
                            .field<&Shader::program>("program")
                            .method<&Shader::attribute>("attribute")
                            .method<&Shader::uniform>("uniform")
                            .method<&Shader::bind>("bind")
                            .staticMethod<&Shader::compile>("compile")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
