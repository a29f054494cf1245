#pragma once
// A full-screen shader pass as the engine sees it: the first pass in force
// captures the frame the framework renders next; a pass draws into the
// next pass or onto the screen, and is rebuilt when the window size
// changes. Not an rt::Object of its own: the real pass is a framework GL
// view and reaches the engine's lists through that.

namespace com::tessary::engine {

class ScreenShader {
public:
    virtual ~ScreenShader() = default;
    // Binds the pass's frame buffer, sets the viewport to the screen size
    // and clears colour and depth, so that the coming frame lands in it.
    virtual void capture() = 0;
    // Remakes the pass's picture storage at the present window size.
    virtual void rebuild() = 0;
    // The framebuffer the pass draws into; 0 for the screen.
    virtual int renderTarget() const = 0;
};

}  // namespace com::tessary::engine
