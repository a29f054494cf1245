/*
 * Lets code written against RenderContext run where there is no driver and then be judged by what
 * it asked for. A test can set the public parameters and type first, pass the object on as a
 * RenderContext, and afterwards read calls, the two bindings and bytesUploaded. Within the class,
 * log() is the way into calls, and next_ is the counter for handles. The overrides follow the call
 * list from which the base declares its pure virtuals, so a call added there needs an override
 * here before this class can be instantiated.
 */
#pragma once
// A render context without a GPU: every call is written to a log, handles
// count up from 1, shaders compile and programs link, and parameters come
// from a table a test may fill (MAX_TEXTURE_SIZE is 4096 by default).

#include "framework/gl/RenderContext.h"

#include <map>
#include <string>
#include <vector>

namespace fw {

class RecordingRenderContext : public RenderContext {
public:
    RecordingRenderContext();

    // Oldest call first. log() only appends, so the list grows until its owner clears it.
    std::vector<std::string> calls;
    // Keyed by pname, so the entry for MAX_TEXTURE_SIZE is 0x0D33, 3379 in decimal.
    std::map<int, rt::Dynamic> parameters;
    std::string type = "opengl";
    // Bindings as the calls left them.
    int boundFramebuffer = 0;
    int boundTexture = 0;
    // Bytes handed over with data (storage sized without data not counted).
    std::size_t bytesUploaded = 0;

    // The base's isDesktop() compares this text with "opengl" exactly, so "opengles" counts as not
    // desktop.
    std::string get_type() const override;
    rt::Dynamic getParameter(int pname) override;
    int getError() override;
    int createProgram() override;
    void deleteProgram(int program) override;
    int createShader(int type) override;
    void shaderSource(int shader, const std::string& source) override;
    void compileShader(int shader) override;
    rt::Dynamic getShaderParameter(int shader, int pname) override;
    std::string getShaderInfoLog(int shader) override;
    void attachShader(int program, int shader) override;
    void deleteShader(int shader) override;
    void linkProgram(int program) override;
    void validateProgram(int program) override;
    rt::Dynamic getProgramParameter(int program, int pname) override;
    std::string getProgramInfoLog(int program) override;
    int getAttribLocation(int program, const std::string& name) override;
    int getUniformLocation(int program, const std::string& name) override;
    // The base's currentProgram() reads currentProgram_ but nothing in the base sets it, so it
    // stays 0 unless the override does.
    void useProgram(int program) override;
    int createFramebuffer() override;
    void deleteFramebuffer(int fb) override;
    void bindFramebuffer(int target, int fb) override;
    int checkFramebufferStatus(int target) override;
    void framebufferTexture2D(int target, int attachment, int textarget, int texture, int level) override;
    int createRenderbuffer() override;
    void deleteRenderbuffer(int rb) override;
    void bindRenderbuffer(int target, int rb) override;
    void renderbufferStorage(int target, int format, int width, int height) override;
    void framebufferRenderbuffer(int target, int attachment, int rbTarget, int rb) override;
    int createTexture() override;
    void deleteTexture(int texture) override;
    void bindTexture(int target, int texture) override;
    // There is no pixel argument, so this call can size a texture but not fill it.
    void texImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type) override;
    void texParameteri(int target, int pname, int value) override;
    void activeTexture(int unit) override;
    void enable(int cap) override;
    void disable(int cap) override;
    int createBuffer() override;
    void deleteBuffer(int buffer) override;
    void bindBuffer(int target, int buffer) override;
    void bufferData(int target, const std::vector<float>& data, int usage) override;
    // data may be null: VertexStream sizes a buffer that way before filling it through
    // bufferSubDataBytes.
    void bufferDataBytes(int target, const void* data, std::size_t bytes, int usage) override;
    void bufferSubDataBytes(int target, std::size_t offset, const void* data, std::size_t bytes) override;
    void enableVertexAttribArray(int index) override;
    void disableVertexAttribArray(int index) override;
    void vertexAttribPointer(int index, int size, int type, bool normalized, int stride, int offset) override;
    void viewport(int x, int y, int width, int height) override;
    void clearColor(double r, double g, double b, double a) override;
    void clear(int mask) override;
    // count is in vertices, not triangles: one quad drawn as two triangles needs 6.
    void drawArrays(int mode, int first, int count) override;
    void uniform1i(int location, int v) override;
    void uniform1f(int location, double v) override;
    void uniform2f(int location, double x, double y) override;
    void uniform4f(int location, double x, double y, double z, double w) override;
    void uniform1fv(int location, const std::vector<float>& values) override;
    void uniformMatrix4fv(int location, bool transpose, const std::vector<float>& values) override;

private:
    void log(const std::string& call) { calls.push_back(call); }
    // Starts at 1 because 0 is the handle for "none".
    int next_ = 1;
};

}  // namespace fw
