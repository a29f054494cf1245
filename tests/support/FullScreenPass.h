#pragma once
// A full-screen post-processing pass as the engine's screen shaders build
// one, through the render context: its own framebuffer (a window-sized RGB
// texture and a 16-bit depth buffer), a program that maps each texel by a
// GLSL expression of `c` (the texel), and a quad drawn when the renderer
// reaches the view. `capture` sends what is rendered next into the pass;
// the pass draws into the next pass's framebuffer or, with none, the screen.

#include "framework/display/OpenGLView.h"
#include "framework/gl/RenderContext.h"

#include <memory>
#include <string>

namespace testsupport {

class FullScreenPass : public fw::OpenGLView {
public:
    FullScreenPass(fw::RenderContextPtr gl, int width, int height, const std::string& texelExpression);
    ~FullScreenPass() override;

    // False when the program did not link or the framebuffer is incomplete.
    bool ok() const { return ok_; }
    // Binds this pass's framebuffer, sets the viewport and clears it.
    void capture();
    // Where the pass draws: the next pass's framebuffer, or the screen.
    void setTarget(const FullScreenPass* next) { target_ = next ? next->framebuffer_ : 0; }
    void renderView(const fw::RectanglePtr& rect) override;

private:
    fw::RenderContextPtr gl_;
    int width_, height_;
    int framebuffer_ = 0, texture_ = 0, depth_ = 0, buffer_ = 0, program_ = 0;
    int vertexSlot_ = -1, texCoordSlot_ = -1, imageUniform_ = -1;
    int target_ = 0;
    bool ok_ = false;
};

}  // namespace testsupport
