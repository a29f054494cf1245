#pragma once
// The render context of a real OpenGL context (current on this thread).

#include "framework/gl/RenderContext.h"

namespace fw {

class GlRenderContext : public RenderContext {
public:
    // Desktop OpenGL unless told otherwise.
    explicit GlRenderContext(bool desktop = true) : desktop_(desktop) {}

    std::string get_type() const override;
#define BK_GL_CALL(result, name, parameters) result name parameters override;
#include "framework/gl/RenderContextCalls.def"

private:
    bool desktop_;
};

}  // namespace fw
