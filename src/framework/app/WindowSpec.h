#pragma once
// The window configuration record in typed form.

#include "runtime/Record.h"

#include <string>

namespace fw {

// What the window configuration asks for.
struct WindowSpec {
    std::string title;
    int width = 0;
    int height = 0;
    bool hasX = false, hasY = false;
    int x = 0, y = 0;
    bool resizable = false, borderless = false, fullscreen = false, maximized = false, minimized = false, hidden = false;
    bool hardware = true, vsync = true, stencilBuffer = true, depthBuffer = false;
    int antialiasing = 0;
    int colorDepth = 16;
    int background = 0;
    int display = 0;
    bool allowHighDPI = false, alwaysOnTop = false;

    // From a window configuration record; missing fields keep the defaults above.
    static WindowSpec fromRecord(const rt::Record& record);
};

}  // namespace fw
