/*
 * Forwards the render context's calls to the OpenGL functions of the same purpose, on whatever
 * context is current. Objects travel as plain ints, and the two helpers below cast them back to
 * GL's unsigned types. Calls that need a real object or location mostly skip a handle or index
 * that can't be one, while the bind calls turn it into 0, which unbinds. Apart from the desktop
 * flag and the record of the program in use, the state lives in GL itself, so the order of calls
 * matters as it does there.
 */
#include "framework/gl/GlRenderContext.h"

#include "runtime/ClassBuilder.h"

// Must stand before the GL headers: glext.h declares the prototypes of the newer functions only
// when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace fw {

namespace {
// Zero is GL's "no object", so a negative handle becomes 0 instead of wrapping to a huge unsigned
// name.
GLuint u(int handle) { return handle > 0 ? static_cast<GLuint>(handle) : 0u; }
GLenum e(int value) { return static_cast<GLenum>(value); }
}  // namespace

std::string GlRenderContext::get_type() const { return desktop_ ? "opengl" : "opengles"; }

// Returns null when GL rejects the name. Just the first integer comes back, so asking for the
// viewport yields its x alone.
rt::Dynamic GlRenderContext::getParameter(int pname) {
    GLint v[4] = {0, 0, 0, 0};
    // GL keeps errors until they are read. Older ones are drained here so the check below speaks
    // for this query alone; a later getError won't see them.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetIntegerv(e(pname), v);
    if (glGetError() != GL_NO_ERROR) return rt::Dynamic();
    return rt::Dynamic(static_cast<int>(v[0]));
}

// Reading an error also clears it, so a second call can give a different answer.
int GlRenderContext::getError() { return static_cast<int>(glGetError()); }

int GlRenderContext::createProgram() { return static_cast<int>(glCreateProgram()); }
void GlRenderContext::deleteProgram(int program) {
    if (program > 0) glDeleteProgram(u(program));
    // Keeps the record from naming a deleted program, whose number GL may hand out again.
    if (program == currentProgram_) currentProgram_ = 0;
}
int GlRenderContext::createShader(int type) { return static_cast<int>(glCreateShader(e(type))); }
void GlRenderContext::shaderSource(int shader, const std::string& source) {
    if (shader <= 0) return;
    const char* text = source.c_str();
    // With no length array GL reads up to the terminating null. It copies the text during the
    // call, so the pointer needn't outlive it.
    glShaderSource(u(shader), 1, &text, nullptr);
}
void GlRenderContext::compileShader(int shader) {
    if (shader > 0) glCompileShader(u(shader));
}
rt::Dynamic GlRenderContext::getShaderParameter(int shader, int pname) {
    if (shader <= 0) return rt::Dynamic();
    GLint v = 0;
    glGetShaderiv(u(shader), e(pname), &v);
    // Status queries come back as a bool, other ones as the raw integer, for instance a log
    // length.
    if (pname == COMPILE_STATUS) return rt::Dynamic(v != 0);
    return rt::Dynamic(static_cast<int>(v));
}
std::string GlRenderContext::getShaderInfoLog(int shader) {
    if (shader <= 0) return {};
    GLint len = 0;
    glGetShaderiv(u(shader), GL_INFO_LOG_LENGTH, &len);
    // The length GL reports includes the terminating null. For a log of 10 characters it is 11,
    // and the trailing null is trimmed off again below.
    std::string log(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
    if (len > 0) glGetShaderInfoLog(u(shader), len, nullptr, log.data());
    while (!log.empty() && log.back() == '\0') log.pop_back();
    return log;
}
void GlRenderContext::attachShader(int program, int shader) {
    if (program > 0 && shader > 0) glAttachShader(u(program), u(shader));
}
void GlRenderContext::deleteShader(int shader) {
    if (shader > 0) glDeleteShader(u(shader));
}
void GlRenderContext::linkProgram(int program) {
    if (program > 0) glLinkProgram(u(program));
}
void GlRenderContext::validateProgram(int program) {
    if (program > 0) glValidateProgram(u(program));
}
rt::Dynamic GlRenderContext::getProgramParameter(int program, int pname) {
    if (program <= 0) return rt::Dynamic();
    GLint v = 0;
    glGetProgramiv(u(program), e(pname), &v);
    // Both of these are yes-or-no answers and are boxed as bool; counts and lengths stay integers.
    if (pname == LINK_STATUS || pname == VALIDATE_STATUS) return rt::Dynamic(v != 0);
    return rt::Dynamic(static_cast<int>(v));
}
std::string GlRenderContext::getProgramInfoLog(int program) {
    if (program <= 0) return {};
    GLint len = 0;
    glGetProgramiv(u(program), GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
    if (len > 0) glGetProgramInfoLog(u(program), len, nullptr, log.data());
    while (!log.empty() && log.back() == '\0') log.pop_back();
    return log;
}
int GlRenderContext::getAttribLocation(int program, const std::string& name) {
    if (program <= 0) return -1;
    GLint linked = 0;
    // Asking an unlinked program for a location raises a GL error. Checking first gives -1 without
    // leaving that error for the next getError.
    glGetProgramiv(u(program), GL_LINK_STATUS, &linked);
    return linked ? glGetAttribLocation(u(program), name.c_str()) : -1;
}
int GlRenderContext::getUniformLocation(int program, const std::string& name) {
    if (program <= 0) return -1;
    GLint linked = 0;
    glGetProgramiv(u(program), GL_LINK_STATUS, &linked);
    return linked ? glGetUniformLocation(u(program), name.c_str()) : -1;
}
void GlRenderContext::useProgram(int program) {
    // A handle of 0 or below unbinds the current program, and the record follows as 0.
    glUseProgram(u(program));
    currentProgram_ = program > 0 ? program : 0;
}

int GlRenderContext::createFramebuffer() {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    return static_cast<int>(f);
}
void GlRenderContext::deleteFramebuffer(int fb) {
    GLuint f = u(fb);
    if (f) glDeleteFramebuffers(1, &f);
}
void GlRenderContext::bindFramebuffer(int target, int fb) { glBindFramebuffer(e(target), u(fb)); }
int GlRenderContext::checkFramebufferStatus(int target) { return static_cast<int>(glCheckFramebufferStatus(e(target))); }
void GlRenderContext::framebufferTexture2D(int target, int attachment, int textarget, int texture, int level) {
    // A texture handle of 0 detaches what was attached at this point.
    glFramebufferTexture2D(e(target), e(attachment), e(textarget), u(texture), level);
}
int GlRenderContext::createRenderbuffer() {
    GLuint r = 0;
    glGenRenderbuffers(1, &r);
    return static_cast<int>(r);
}
void GlRenderContext::deleteRenderbuffer(int rb) {
    GLuint r = u(rb);
    if (r) glDeleteRenderbuffers(1, &r);
}
void GlRenderContext::bindRenderbuffer(int target, int rb) { glBindRenderbuffer(e(target), u(rb)); }
void GlRenderContext::renderbufferStorage(int target, int format, int width, int height) {
    glRenderbufferStorage(e(target), e(format), width, height);
}
void GlRenderContext::framebufferRenderbuffer(int target, int attachment, int rbTarget, int rb) {
    glFramebufferRenderbuffer(e(target), e(attachment), e(rbTarget), u(rb));
}

int GlRenderContext::createTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    return static_cast<int>(t);
}
void GlRenderContext::deleteTexture(int texture) {
    GLuint t = u(texture);
    if (t) glDeleteTextures(1, &t);
}
void GlRenderContext::bindTexture(int target, int texture) { glBindTexture(e(target), u(texture)); }
void GlRenderContext::texImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type) {
    // The null pointer allocates storage without filling it; the contents are undefined until
    // something is drawn or uploaded.
    glTexImage2D(e(target), level, internalFormat, width, height, border, e(format), e(type), nullptr);
}
void GlRenderContext::texParameteri(int target, int pname, int value) { glTexParameteri(e(target), e(pname), value); }
// The unit goes through unchanged, so it must be GL_TEXTURE0 plus a number, not the bare number.
void GlRenderContext::activeTexture(int unit) { glActiveTexture(e(unit)); }
void GlRenderContext::enable(int cap) { glEnable(e(cap)); }
void GlRenderContext::disable(int cap) { glDisable(e(cap)); }

int GlRenderContext::createBuffer() {
    GLuint b = 0;
    glGenBuffers(1, &b);
    return static_cast<int>(b);
}
void GlRenderContext::deleteBuffer(int buffer) {
    GLuint b = u(buffer);
    if (b) glDeleteBuffers(1, &b);
}
void GlRenderContext::bindBuffer(int target, int buffer) { glBindBuffer(e(target), u(buffer)); }
void GlRenderContext::bufferData(int target, const std::vector<float>& data, int usage) {
    // GL wants the size in bytes: six floats make 24. The call replaces the bound buffer's whole
    // storage.
    glBufferData(e(target), static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), e(usage));
}
void GlRenderContext::bufferDataBytes(int target, const void* data, std::size_t bytes, int usage) {
    glBufferData(e(target), static_cast<GLsizeiptr>(bytes), data, e(usage));
}
void GlRenderContext::bufferSubDataBytes(int target, std::size_t offset, const void* data, std::size_t bytes) {
    // Overwrites part of the existing storage without resizing it, so offset plus bytes must fit
    // what an earlier bufferData reserved.
    glBufferSubData(e(target), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}
void GlRenderContext::enableVertexAttribArray(int index) {
    // getAttribLocation answers -1 for an attribute the program doesn't use; such an index is
    // skipped here and in the two methods below.
    if (index >= 0) glEnableVertexAttribArray(static_cast<GLuint>(index));
}
void GlRenderContext::disableVertexAttribArray(int index) {
    if (index >= 0) glDisableVertexAttribArray(static_cast<GLuint>(index));
}
void GlRenderContext::vertexAttribPointer(int index, int size, int type, bool normalized, int stride, int offset) {
    if (index < 0) return;
    // Stride and offset are in bytes, and the offset is passed as a pointer because GL counts it
    // from the start of the bound array buffer. With stride 16 and offset 8, vertex 2 is read from
    // byte 40.
    glVertexAttribPointer(static_cast<GLuint>(index), size, e(type), normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset)));
}
void GlRenderContext::viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void GlRenderContext::clearColor(double r, double g, double b, double a) { glClearColor(float(r), float(g), float(b), float(a)); }
void GlRenderContext::clear(int mask) { glClear(static_cast<GLbitfield>(mask)); }
void GlRenderContext::drawArrays(int mode, int first, int count) { glDrawArrays(e(mode), first, count); }
void GlRenderContext::uniform1i(int location, int v) {
    // Uniform values go to the program in use, so useProgram comes first. A location of -1, for a
    // uniform the program lacks, is ignored, as in the other uniform setters.
    if (location >= 0) glUniform1i(location, v);
}
void GlRenderContext::uniform1f(int location, double v) {
    if (location >= 0) glUniform1f(location, float(v));
}
void GlRenderContext::uniform2f(int location, double x, double y) {
    if (location >= 0) glUniform2f(location, float(x), float(y));
}
void GlRenderContext::uniform4f(int location, double x, double y, double z, double w) {
    if (location >= 0) glUniform4f(location, float(x), float(y), float(z), float(w));
}
void GlRenderContext::uniform1fv(int location, const std::vector<float>& values) {
    // Each float fills one array element: three values set elements 0 to 2 from this location on.
    if (location >= 0 && !values.empty()) glUniform1fv(location, static_cast<GLsizei>(values.size()), values.data());
}
void GlRenderContext::uniformMatrix4fv(int location, bool transpose, const std::vector<float>& values) {
    // Uploads one matrix. Fewer than 16 values are ignored, since GL would read past the end, and
    // values after the sixteenth are not used.
    if (location >= 0 && values.size() >= 16) glUniformMatrix4fv(location, 1, transpose ? GL_TRUE : GL_FALSE, values.data());
}

static const bool registered = rt::ClassBuilder<GlRenderContext>("lime.graphics.GlRenderContext", "lime.graphics.RenderContext").noConstructor().done();

}  // namespace fw
