#pragma once
// One application window: its size and full-screen state, its signals, and
// the translation of the platform's events into the events the stage sends
// (focus, size, keys, mouse, touch) and gamepad signals.
//
// The window keeps its own full-screen flag: set when it enters full screen
// (whoever asked) or by markFullscreen(), cleared only when the platform
// reports that it left. Every "is the window full screen" test reads it.

#include "framework/app/Signal.h"
#include "framework/app/WindowBackend.h"
#include "framework/input/Joystick.h"

#include "runtime/Object.h"

#include <map>
#include <memory>

namespace fw {

class Event;
class RenderContext;
class Stage;
class Window;
using WindowPtr = std::shared_ptr<Window>;

class Window final : public rt::Object {
public:
    explicit Window(WindowBackendPtr backend);
    ~Window() override;

    // Opens the machine window; a failure raises a text error.
    void open(const WindowSpec& spec);
    void close();
    bool isOpen() const { return open_; }

    WindowBackend& backend() { return *backend_; }
    // The GL context of the window's renderer (desktop GL or ES, as the
    // back end made it): set while the window is open with a context, null
    // otherwise. Tests without a GPU may hand in a stand-in.
    std::shared_ptr<RenderContext> get_context() const { return context_; }
    void setContext(std::shared_ptr<RenderContext> context) { context_ = std::move(context); }
    const WindowSpec& spec() const { return spec_; }

    std::string title() const { return backend_->title(); }
    void setTitle(const std::string& title) { backend_->setTitle(title); }

    // Window size in pixels, updated at once by resize() and setFullscreen()
    // and corrected from the platform's size reports.
    int width() const { return width_; }
    int height() const { return height_; }
    // What the stage covers: the drawable size.
    int drawableWidth() const;
    int drawableHeight() const;
    int displayWidth() const;
    int displayHeight() const;

    void resize(int width, int height);
    bool fullscreen() const { return fullscreen_; }
    // Full screen at the desktop's size, or back to a window. The size
    // fields follow at once; entering raises onFullscreen. The stage gets
    // "fullScreen" whenever the mode really changes (here or by the platform).
    void setFullscreen(bool on);
    // Sets the full-screen flag without a mode change.
    void markFullscreen() { fullscreen_ = true; }

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    void showCursor(bool visible) { backend_->showCursor(visible); }

    // The stage that covers the window: it gets the focus, size and input
    // events and follows the window's size. Observed, not owned.
    void setStage(const std::shared_ptr<Stage>& stage);
    std::shared_ptr<Stage> stage() const { return stage_.lock(); }

    // (width, height) after a size report, before the stage's "resize".
    Signal onResize;
    Signal onRestore;
    Signal onFullscreen;
    Signal onActivate;
    Signal onDeactivate;
    Signal onMinimize;
    // The platform asked to close the window.
    Signal onClose;

    // Takes the pending platform events and sends them on, in order.
    // Returns false when the platform asked to quit.
    bool pumpEvents();
    // Sends one event on (tests feed events through here).
    bool handle(const WindowEvent& event);

    // Gives the stage the drawable size and sends it "resize".
    void sendResize();

private:
    void refreshSize();
    void sizeStage();
    int touchId(std::int64_t finger, bool begin, bool end);
    void dispatch(const std::shared_ptr<Event>& event);

    WindowBackendPtr backend_;
    std::shared_ptr<RenderContext> context_;
    WindowSpec spec_;
    bool open_ = false;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool platformFullscreen_ = false;
    double mouseX_ = 0, mouseY_ = 0;
    std::weak_ptr<Stage> stage_;
    std::map<std::int64_t, int> touches_;
    std::map<std::int64_t, JoystickPtr> joysticks_;
};

}  // namespace fw
