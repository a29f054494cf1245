#pragma once
// A display object drawn by its own GL code: when the renderer reaches it
// in display order it calls `renderView` with the GL context current. The
// code may bind framebuffers, programs, buffers and textures, set the
// viewport and clear; the renderer then restores its own state and keeps
// drawing into whatever framebuffer the code left bound. Offscreen
// drawing (BitmapData.draw) skips these views.

#include "framework/display/DisplayObject.h"
#include "framework/geom/Rectangle.h"
#include "runtime/Function.h"

namespace rt {
struct MethodInfo;
}

namespace fw {

class OpenGLView;
using OpenGLViewPtr = std::shared_ptr<OpenGLView>;

class OpenGLView : public DisplayObject {
public:
    OpenGLView() = default;

    // The callback given the target rectangle; a method of this very view
    // is kept without a strong reference to it.
    rt::FunctionPtr get_render() const;
    rt::FunctionPtr set_render(const rt::FunctionPtr& fn);
    // Runs the callback; subclasses may draw here instead.
    virtual void renderView(const RectanglePtr& rect);

private:
    rt::FunctionPtr render_;
    const rt::MethodInfo* selfMethod_ = nullptr;
};

}  // namespace fw
