#pragma once
// A full-screen shader pass as the drawing pass sees it: the first pass in
// force captures the frame the framework renders next.

#include "runtime/Object.h"

namespace com::tessary::engine {

class ScreenShader : public rt::Object {
public:
    // Binds the pass's frame buffer, sets the viewport to the screen size
    // and clears colour and depth, so that the coming frame lands in it.
    virtual void capture() = 0;
};

}  // namespace com::tessary::engine
