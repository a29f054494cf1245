#pragma once
// What turns a frame's draw list into pixels: OpenGL on screen, a recorder
// in tests.

#include "framework/render/DrawList.h"

namespace fw {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called before the frame event: the default framebuffer becomes the
    // target, so a pass that binds its own before rendering keeps it.
    virtual void beginFrame() {}
    // Draws into whatever target is bound now; only the default
    // framebuffer is cleared first.
    virtual void render(const DrawList& list) = 0;
};

}  // namespace fw
