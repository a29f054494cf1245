/*
 * Stands in for a GL context without drawing: most calls just log their name, a few with an
 * argument that tests can match on. Objects of all kinds take their handles from one counter, and
 * status queries report success, so that setup code runs through to the end. The little state kept
 * is the current program, the bound framebuffer and texture, and a count of uploaded bytes.
 * Handles are not checked, so using a deleted or unknown one is logged like any other call.
 */
#include "support/framework/RecordingRenderContext.h"

#include "runtime/ClassBuilder.h"

namespace fw {

// The only parameter with an answer from the start; code that sizes textures by the limit sees
// 4096.
RecordingRenderContext::RecordingRenderContext() { parameters[MAX_TEXTURE_SIZE] = 4096; }

std::string RecordingRenderContext::get_type() const {
    return type;
}

rt::Dynamic RecordingRenderContext::getParameter(int pname) {
    log("getParameter(" + std::to_string(pname) + ")");
    auto it = parameters.find(pname);
    // A parameter missing from the map gives an empty Dynamic, and looking it up with find() does
    // not add it.
    return it == parameters.end() ? rt::Dynamic() : it->second;
}

int RecordingRenderContext::getError() {
    // Always 0 and not logged, so code that polls until the errors run out stops at once and
    // leaves no trace in the log.
    return 0;
}

int RecordingRenderContext::createProgram() {
    log("createProgram");
    // The counter is shared with shaders, buffers, textures and uniform locations, so a program's
    // number depends on everything made before it. Deleting does not give numbers back.
    return next_++;
}

void RecordingRenderContext::deleteProgram(int program) {
    // Only logged: deleting the program in use leaves currentProgram_ as it was.
    log("deleteProgram");
}

int RecordingRenderContext::createShader(int type) {
    log("createShader");
    return next_++;
}

void RecordingRenderContext::shaderSource(int shader, const std::string& source) {
    log("shaderSource");
}

void RecordingRenderContext::compileShader(int shader) {
    log("compileShader");
}

rt::Dynamic RecordingRenderContext::getShaderParameter(int shader, int pname) {
    log("getShaderParameter");
    // Compiling always succeeds, whatever the source. Other queries answer 0, which agrees with
    // the empty info log.
    return pname == COMPILE_STATUS ? rt::Dynamic(true) : rt::Dynamic(0);
}

std::string RecordingRenderContext::getShaderInfoLog(int shader) {
    return {};
}

void RecordingRenderContext::attachShader(int program, int shader) {
    log("attachShader");
}

void RecordingRenderContext::deleteShader(int shader) {
    log("deleteShader");
}

void RecordingRenderContext::linkProgram(int program) {
    log("linkProgram");
}

void RecordingRenderContext::validateProgram(int program) {
    log("validateProgram");
}

rt::Dynamic RecordingRenderContext::getProgramParameter(int program, int pname) {
    log("getProgramParameter");
    // Linking and validation both pass, even with no shader attached.
    return pname == LINK_STATUS || pname == VALIDATE_STATUS ? rt::Dynamic(true) : rt::Dynamic(0);
}

std::string RecordingRenderContext::getProgramInfoLog(int program) {
    return {};
}

int RecordingRenderContext::getAttribLocation(int program, const std::string& name) {
    log("getAttribLocation(" + name + ")");
    // Keeps locations within 0 to 7: a counter at 13 gives 5. The number comes from the counter
    // and not from the name, so asking twice for one name gives different answers and callers have
    // to keep the first. An invalid program gives -1 and leaves the counter alone.
    return program > 0 ? next_++ % 8 : -1;
}

int RecordingRenderContext::getUniformLocation(int program, const std::string& name) {
    log("getUniformLocation(" + name + ")");
    // Not wrapped as attribute locations are, so uniform locations stay distinct from one another.
    return program > 0 ? next_++ : -1;
}

void RecordingRenderContext::useProgram(int program) {
    log("useProgram(" + std::to_string(program) + ")");
    // A negative program counts as none: useProgram(-1) is logged with -1 but stores 0.
    currentProgram_ = program > 0 ? program : 0;
}

int RecordingRenderContext::createFramebuffer() {
    log("createFramebuffer");
    return next_++;
}

void RecordingRenderContext::deleteFramebuffer(int fb) {
    log("deleteFramebuffer");
}

void RecordingRenderContext::bindFramebuffer(int target, int fb) {
    log("bindFramebuffer(" + std::to_string(fb) + ")");
    // One slot serves every target, so the last bind wins.
    boundFramebuffer = fb;
}

int RecordingRenderContext::checkFramebufferStatus(int target) {
    log("checkFramebufferStatus");
    // Lets render-to-texture code carry on without any attachment having been made.
    return FRAMEBUFFER_COMPLETE;
}

void RecordingRenderContext::framebufferTexture2D(int target, int attachment, int textarget, int texture, int level) {
    log("framebufferTexture2D");
}

int RecordingRenderContext::createRenderbuffer() {
    log("createRenderbuffer");
    return next_++;
}

void RecordingRenderContext::deleteRenderbuffer(int rb) {
    log("deleteRenderbuffer");
}

void RecordingRenderContext::bindRenderbuffer(int target, int rb) {
    log("bindRenderbuffer");
}

void RecordingRenderContext::renderbufferStorage(int target, int format, int width, int height) {
    log("renderbufferStorage");
}

void RecordingRenderContext::framebufferRenderbuffer(int target, int attachment, int rbTarget, int rb) {
    log("framebufferRenderbuffer");
}

int RecordingRenderContext::createTexture() {
    log("createTexture");
    return next_++;
}

void RecordingRenderContext::deleteTexture(int texture) {
    log("deleteTexture");
}

void RecordingRenderContext::bindTexture(int target, int texture) {
    log("bindTexture(" + std::to_string(texture) + ")");
    // Kept without regard to target or texture unit: activeTexture is only logged, so a bind on
    // unit 1 replaces the value bound on unit 0.
    boundTexture = texture;
}

void RecordingRenderContext::texImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type) {
    log("texImage2D");
}

void RecordingRenderContext::texParameteri(int target, int pname, int value) {
    log("texParameteri");
}

void RecordingRenderContext::activeTexture(int unit) {
    log("activeTexture");
}

void RecordingRenderContext::enable(int cap) {
    log("enable");
}

void RecordingRenderContext::disable(int cap) {
    log("disable");
}

int RecordingRenderContext::createBuffer() {
    log("createBuffer");
    return next_++;
}

void RecordingRenderContext::deleteBuffer(int buffer) {
    log("deleteBuffer");
}

void RecordingRenderContext::bindBuffer(int target, int buffer) {
    log("bindBuffer");
}

void RecordingRenderContext::bufferData(int target, const std::vector<float>& data, int usage) {
    log("bufferData");
}

void RecordingRenderContext::bufferDataBytes(int target, const void* data, std::size_t bytes, int usage) {
    // Logged under the same name as the float version, so the log does not tell the two apart.
    log("bufferData");
    // In GL, null data reserves storage without copying. Reserving 1024 bytes this way adds 0, and
    // filling 256 of them later through bufferSubDataBytes adds 256.
    if (data) bytesUploaded += bytes;
}

void RecordingRenderContext::bufferSubDataBytes(int target, std::size_t offset, const void* data, std::size_t bytes) {
    log("bufferSubData");
    bytesUploaded += bytes;
}

void RecordingRenderContext::enableVertexAttribArray(int index) {
    log("enableVertexAttribArray");
}

void RecordingRenderContext::disableVertexAttribArray(int index) {
    log("disableVertexAttribArray");
}

void RecordingRenderContext::vertexAttribPointer(int index, int size, int type, bool normalized, int stride, int offset) {
    log("vertexAttribPointer");
}

void RecordingRenderContext::viewport(int x, int y, int width, int height) {
    log("viewport");
}

void RecordingRenderContext::clearColor(double r, double g, double b, double a) {
    log("clearColor");
}

void RecordingRenderContext::clear(int mask) {
    log("clear");
}

void RecordingRenderContext::drawArrays(int mode, int first, int count) {
    // The entry carries no vertex count, so the log shows how many draws were made but not their
    // size.
    log("drawArrays");
}

void RecordingRenderContext::uniform1i(int location, int v) {
    // Like the other uniform setters, this logs even for location -1, which real GL silently
    // ignores.
    log("uniform1i");
}

void RecordingRenderContext::uniform1f(int location, double v) {
    log("uniform1f");
}

void RecordingRenderContext::uniform2f(int location, double x, double y) {
    log("uniform2f");
}

void RecordingRenderContext::uniform4f(int location, double x, double y, double z, double w) {
    log("uniform4f");
}

void RecordingRenderContext::uniform1fv(int location, const std::vector<float>& values) {
    log("uniform1fv");
}

void RecordingRenderContext::uniformMatrix4fv(int location, bool transpose, const std::vector<float>& values) {
    log("uniformMatrix4fv");
}

// Runs during static initialisation, so the class is registered under its runtime name with no
// explicit call, provided this object file is linked in. The variable exists only to trigger that.
static const bool registered = rt::ClassBuilder<RecordingRenderContext>("lime.graphics.RecordingRenderContext", "lime.graphics.RenderContext").done();

}  // namespace fw
