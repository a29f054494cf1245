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
    // The program that useProgram left in use.
    int currentProgram() const { return currentProgram_; }

#define BK_GL_CALL(result, name, parameters) virtual result name parameters = 0;
#include "framework/gl/RenderContextCalls.def"

protected:
    int currentProgram_ = 0;
};

}  // namespace fw
