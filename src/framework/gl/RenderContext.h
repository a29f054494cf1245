#pragma once
// The GL context of a window's renderer as scripts and the engine see it:
// WebGL-style calls on integer handles (0 is "none"). The real one calls
// OpenGL; a recording one stands in where there is no GPU.

#include "runtime/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class RenderContext;
using RenderContextPtr = std::shared_ptr<RenderContext>;

class RenderContext : public rt::Object {
public:
    // Enum values used by callers, as in OpenGL.
    static constexpr int MAX_TEXTURE_SIZE = 0x0D33;
    static constexpr int TEXTURE_2D = 0x0DE1;
    static constexpr int FRAGMENT_SHADER = 0x8B30;
    static constexpr int VERTEX_SHADER = 0x8B31;
    static constexpr int COMPILE_STATUS = 0x8B81;
    static constexpr int LINK_STATUS = 0x8B82;
    static constexpr int VALIDATE_STATUS = 0x8B83;
    static constexpr int FRAMEBUFFER = 0x8D40;
    static constexpr int RENDERBUFFER = 0x8D41;
    static constexpr int FRAMEBUFFER_COMPLETE = 0x8CD5;
    static constexpr int COLOR_ATTACHMENT0 = 0x8CE0;
    static constexpr int DEPTH_ATTACHMENT = 0x8D00;
    static constexpr int DEPTH_COMPONENT16 = 0x81A5;
    static constexpr int ARRAY_BUFFER = 0x8892;
    static constexpr int ELEMENT_ARRAY_BUFFER = 0x8893;
    static constexpr int STREAM_DRAW = 0x88E0;
    static constexpr int STATIC_DRAW = 0x88E4;
    static constexpr int DYNAMIC_DRAW = 0x88E8;
    static constexpr int TRIANGLES = 0x0004;
    static constexpr int FLOAT = 0x1406;
    static constexpr int UNSIGNED_BYTE = 0x1401;
    static constexpr int UNSIGNED_SHORT = 0x1403;
    static constexpr int RGB = 0x1907;
    static constexpr int RGBA = 0x1908;
    static constexpr int TEXTURE0 = 0x84C0;
    static constexpr int TEXTURE_MAG_FILTER = 0x2800;
    static constexpr int TEXTURE_MIN_FILTER = 0x2801;
    static constexpr int TEXTURE_WRAP_S = 0x2802;
    static constexpr int TEXTURE_WRAP_T = 0x2803;
    static constexpr int NEAREST = 0x2600;
    static constexpr int LINEAR = 0x2601;
    static constexpr int CLAMP_TO_EDGE = 0x812F;
    static constexpr int COLOR_BUFFER_BIT = 0x4000;
    static constexpr int DEPTH_BUFFER_BIT = 0x0100;

    // "opengl" for desktop GL, "opengles" for ES.
    virtual std::string get_type() const = 0;
    bool isDesktop() const { return get_type() == "opengl"; }
    // An integer parameter such as MAX_TEXTURE_SIZE, null when unknown.
    virtual rt::Dynamic getParameter(int pname) = 0;
    virtual int getError() = 0;

    virtual int createProgram() = 0;
    virtual void deleteProgram(int program) = 0;
    virtual int createShader(int type) = 0;
    virtual void shaderSource(int shader, const std::string& source) = 0;
    virtual void compileShader(int shader) = 0;
    virtual rt::Dynamic getShaderParameter(int shader, int pname) = 0;
    virtual std::string getShaderInfoLog(int shader) = 0;
    virtual void attachShader(int program, int shader) = 0;
    virtual void deleteShader(int shader) = 0;
    virtual void linkProgram(int program) = 0;
    virtual void validateProgram(int program) = 0;
    virtual rt::Dynamic getProgramParameter(int program, int pname) = 0;
    virtual std::string getProgramInfoLog(int program) = 0;
    // -1 when absent (or optimised away).
    virtual int getAttribLocation(int program, const std::string& name) = 0;
    virtual int getUniformLocation(int program, const std::string& name) = 0;
    // Remembers the program in use; 0 clears.
    virtual void useProgram(int program) = 0;
    int currentProgram() const { return currentProgram_; }

    virtual int createFramebuffer() = 0;
    virtual void deleteFramebuffer(int fb) = 0;
    // 0 binds the window's own framebuffer.
    virtual void bindFramebuffer(int target, int fb) = 0;
    virtual int checkFramebufferStatus(int target) = 0;
    virtual void framebufferTexture2D(int target, int attachment, int textarget, int texture, int level) = 0;
    virtual int createRenderbuffer() = 0;
    virtual void deleteRenderbuffer(int rb) = 0;
    virtual void bindRenderbuffer(int target, int rb) = 0;
    virtual void renderbufferStorage(int target, int format, int width, int height) = 0;
    virtual void framebufferRenderbuffer(int target, int attachment, int rbTarget, int rb) = 0;

    virtual int createTexture() = 0;
    virtual void deleteTexture(int texture) = 0;
    virtual void bindTexture(int target, int texture) = 0;
    // No data: the storage is only specified.
    virtual void texImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type) = 0;
    virtual void texParameteri(int target, int pname, int value) = 0;
    virtual void activeTexture(int unit) = 0;
    virtual void enable(int cap) = 0;
    virtual void disable(int cap) = 0;

    virtual int createBuffer() = 0;
    virtual void deleteBuffer(int buffer) = 0;
    virtual void bindBuffer(int target, int buffer) = 0;
    virtual void bufferData(int target, const std::vector<float>& data, int usage) = 0;
    // Raw bytes for native callers; null data only sizes the storage.
    virtual void bufferDataBytes(int target, const void* data, std::size_t bytes, int usage) {}
    virtual void bufferSubDataBytes(int target, std::size_t offset, const void* data, std::size_t bytes) {}
    // A negative index (a missing attribute) is ignored.
    virtual void enableVertexAttribArray(int index) = 0;
    virtual void disableVertexAttribArray(int index) = 0;
    virtual void vertexAttribPointer(int index, int size, int type, bool normalized, int stride, int offset) = 0;
    virtual void viewport(int x, int y, int width, int height) = 0;
    virtual void clearColor(double r, double g, double b, double a) = 0;
    virtual void clear(int mask) = 0;
    virtual void drawArrays(int mode, int first, int count) = 0;
    // A location of -1 is ignored.
    virtual void uniform1i(int location, int v) = 0;
    virtual void uniform1f(int location, double v) = 0;
    virtual void uniform2f(int location, double x, double y) = 0;
    virtual void uniform4f(int location, double x, double y, double z, double w) = 0;
    virtual void uniform1fv(int location, const std::vector<float>& values) = 0;
    virtual void uniformMatrix4fv(int location, bool transpose, const std::vector<float>& values) = 0;

protected:
    int currentProgram_ = 0;
};

}  // namespace fw
