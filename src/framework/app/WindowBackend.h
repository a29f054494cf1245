#pragma once
// The machine side of one window: the OS window with its GL context, and
// the platform's events translated into plain records. A real back end uses
// SDL; tests use a dummy one that they feed and inspect, and so does a run
// without a display (Application::useBackend).

#include "framework/app/WindowEvent.h"
#include "framework/app/WindowSpec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Opens the window and its GL context; a failure raises a text error.
    virtual void open(const WindowSpec& spec) = 0;
    virtual void close() = 0;

    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The window's size and the size of what can be drawn (equal without high DPI).
    virtual void size(int& width, int& height) const = 0;
    virtual void drawableSize(int& width, int& height) const = 0;
    virtual void resize(int width, int height) = 0;
    // Full screen at the desktop's resolution, or back to a window.
    virtual bool setFullscreen(bool on) = 0;
    virtual bool isFullscreen() const = 0;
    // The size of the display the window is on.
    virtual void displaySize(int& width, int& height) const = 0;
    virtual void showCursor(bool visible) = 0;

    // Moves every pending platform event into `out`, in arrival order.
    virtual void pollEvents(std::vector<WindowEvent>& out) = 0;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Whether a GL context exists (desktop GL or GL ES).
    virtual bool hasGL() const = 0;
    virtual bool isGLES() const = 0;
    // Joysticks: the platform's name and axis count of an instance id.
    virtual std::string joystickName(std::int64_t id) const = 0;
    virtual int joystickAxes(std::int64_t id) const = 0;
};

using WindowBackendPtr = std::unique_ptr<WindowBackend>;

}  // namespace fw
