/*
 * Turns back end events into signals for the framework and events on the stage, and keeps the
 * window's own state in line with the platform. pumpEvents() fetches a batch and hands each event
 * to handle(), which updates the stored state before it tells the listeners. The stage is held
 * weakly but is given a plain pointer back to the window, so that link has to be cut before the
 * window goes. open() comes first, as it sets the size, the fullscreen state and the GL context
 * object.
 */
#include "framework/app/Window.h"

#include "framework/display/Stage.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/FullScreenEvent.h"
#include "framework/events/KeyboardEvent.h"
#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/gl/GlRenderContext.h"
#include "framework/input/KeyCodes.h"

#include "runtime/ClassBuilder.h"

namespace fw {

Window::Window(WindowBackendPtr backend) : backend_(std::move(backend)) {}

Window::~Window() {
    close();
}

void Window::open(const WindowSpec& spec) {
    spec_ = spec;
    backend_->open(spec);
    open_ = true;
    refreshSize();
    platformFullscreen_ = fullscreen_ = backend_->isFullscreen();
    // The flag is true for desktop GL and false for GLES. Without GL context_ stays null.
    if (backend_->hasGL()) context_ = std::make_shared<GlRenderContext>(!backend_->isGLES());
}

void Window::setStage(const std::shared_ptr<Stage>& stage) {
    // The old stage is released before the new one is linked, so setting the same stage again
    // still ends with it linked.
    if (auto old = stage_.lock()) old->setWindow(nullptr);
    stage_ = stage;
    if (stage) {
        stage->setWindow(this);
        sizeStage();
    }
}

void Window::sizeStage() {
    // Takes the drawable size rather than width_ and height_, as the two can differ on
    // high-density displays.
    if (auto s = stage_.lock()) s->setSize(drawableWidth(), drawableHeight());
}

void Window::close() {
    // Done even for a window that is not open, since a stage can be set without open(). The test
    // below makes repeated calls harmless, such as the destructor's after an explicit close.
    if (auto s = stage_.lock()) s->setWindow(nullptr);
    if (!open_) return;
    open_ = false;
    context_.reset();  // its calls would reach a context that is gone
    for (auto& [sdlId, device] : joysticks_) Joystick::disconnect(device);
    joysticks_.clear();
    backend_->close();
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    backend_->drawableSize(w, h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    backend_->drawableSize(w, h);
    return h;
}

int Window::displayWidth() const {
    int w = 0, h = 0;
    backend_->displaySize(w, h);
    return w;
}

int Window::displayHeight() const {
    int w = 0, h = 0;
    backend_->displaySize(w, h);
    return h;
}

void Window::refreshSize() {
    backend_->size(width_, height_);
}

void Window::resize(int width, int height) {
    backend_->resize(width, height);
    // The size is read back because the platform may not grant what was asked. The stage is fitted
    // here, but Event::RESIZE goes out only when a Resized event arrives.
    refreshSize();
    sizeStage();
}

void Window::setFullscreen(bool on) {
    // When the back end refuses, no state changes and nobody is told.
    if (!backend_->setFullscreen(on)) return;
    // Recorded at once, so the Resized event that follows the switch sees no change and does not
    // announce it a second time.
    platformFullscreen_ = on;
    fullscreen_ = on;
    refreshSize();
    sizeStage();
    if (on) onFullscreen.dispatch();
    dispatch(std::make_shared<FullScreenEvent>(FullScreenEvent::FULL_SCREEN, false, false, on, true));
}

void Window::dispatch(const std::shared_ptr<Event>& event) {
    // Without a living stage the event is dropped.
    if (auto s = stage_.lock()) s->dispatchEvent(event);
}

void Window::sendResize() {
    sizeStage();
    dispatch(std::make_shared<Event>(Event::RESIZE));
}

// Gives each finger the lowest free number and keeps it until the finger lifts. With fingers 0 and
// 1 down, lifting the first frees 0, and the next finger gets 0 while the other stays 1. A finger
// not seen before gets a number whatever its first event is.
int Window::touchId(std::int64_t finger, bool, bool end) {
    auto it = touches_.find(finger);
    int id = 0;
    if (it != touches_.end()) {
        id = it->second;
    } else {
        auto used = [this](int n) {
            for (const auto& [f, taken] : touches_)
                if (taken == n) return true;
            return false;
        };
        while (used(id)) ++id;
        touches_[finger] = id;
    }
    // Freed only after the number was read, so the end event still carries it.
    if (end) touches_.erase(finger);
    return id;
}

bool Window::pumpEvents() {
    std::vector<WindowEvent> events;
    backend_->pollEvents(events);
    bool running = true;
    // handle() stands left of the && so that the events after a Quit are still handled; the other
    // way round they would be skipped.
    for (const WindowEvent& e : events) running = handle(e) && running;
    return running;
}

bool Window::handle(const WindowEvent& e) {
    using K = WindowEvent::Kind;
    switch (e.kind) {
    // Listeners are told but cannot keep the window from reporting the quit; Application::frame()
    // answers the false with exit(0), where onExit can be cancelled.
    case K::Quit: onClose.dispatch(); return false;
    case K::FocusGained:
        onActivate.dispatch();
        dispatch(std::make_shared<Event>(Event::ACTIVATE));
        break;
    case K::FocusLost:
        onDeactivate.dispatch();
        dispatch(std::make_shared<Event>(Event::DEACTIVATE));
        break;
    case K::Resized: {
        refreshSize();
        // Compares the platform's state with the last one known, to catch switches made outside
        // setFullscreen(). If platformFullscreen_ is true and the back end now says false, left is
        // true and the event carries entered, which is false. A plain resize sets neither flag and
        // sends no FullScreenEvent.
        bool now = backend_->isFullscreen();
        bool entered = now && !platformFullscreen_;
        bool left = !now && platformFullscreen_;
        if (left) fullscreen_ = false;
        platformFullscreen_ = now;
        if (entered) fullscreen_ = true;
        // Listeners get the window size; the stage is fitted to the drawable size just after.
        onResize.dispatch({width_, height_});
        sendResize();
        if (entered) onFullscreen.dispatch();
        if (entered || left) dispatch(std::make_shared<FullScreenEvent>(FullScreenEvent::FULL_SCREEN, false, false, entered, true));
        break;
    }
    case K::Restored: onRestore.dispatch(); break;
    case K::Minimized: onMinimize.dispatch(); break;
    case K::Maximized: break;
    case K::KeyDown:
    case K::KeyUp: {
        int code = KeyCodes::fromSdl(e.sym, e.scancode);
        // Only a key press carries a character; a release sends 0.
        int chr = e.kind == K::KeyDown ? KeyCodes::charCodeFromSdl(e.sym, e.shift) : 0;
        auto ev = std::make_shared<KeyboardEvent>(e.kind == K::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, code, chr);
        ev->shiftKey = e.shift;
        ev->ctrlKey = e.ctrl;
        ev->altKey = e.alt;
        dispatch(ev);
        break;
    }
    case K::MouseMove:
        mouseX_ = e.x;
        mouseY_ = e.y;
        // Set before the event goes out, so a listener that asks the stage for the pointer gets
        // the new place.
        if (auto s = stage_.lock()) s->setMousePosition(e.x, e.y);
        dispatch(std::make_shared<MouseEvent>(MouseEvent::MOUSE_MOVE, e.x, e.y));
        break;
    case K::MouseDown:
    case K::MouseUp: {
        mouseX_ = e.x;
        mouseY_ = e.y;
        if (auto s = stage_.lock()) s->setMousePosition(e.x, e.y);
        bool down = e.kind == K::MouseDown;
        // 3 is the right button and 2 the middle one; every other number goes out as the main
        // button.
        const std::string& type = e.button == 3   ? (down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP)
                                  : e.button == 2 ? (down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP)
                                                  : (down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP);
        auto ev = std::make_shared<MouseEvent>(type, e.x, e.y);
        ev->buttonDown = down;
        dispatch(ev);
        break;
    }
    // The position is the one stored by the last move or button event; the wheel event's own is
    // not used.
    case K::MouseWheel: dispatch(std::make_shared<MouseEvent>(MouseEvent::MOUSE_WHEEL, mouseX_, mouseY_, e.wheel)); break;
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp: {
        bool begin = e.kind == K::FingerDown, end = e.kind == K::FingerUp;
        int id = touchId(e.id, begin, end);
        const std::string& type = begin ? TouchEvent::TOUCH_BEGIN : end ? TouchEvent::TOUCH_END : TouchEvent::TOUCH_MOVE;
        dispatch(std::make_shared<TouchEvent>(type, id, e.x, e.y));
        break;
    }
    case K::JoyAdded:
        // A device already in the map is not connected a second time.
        if (!joysticks_.count(e.id)) joysticks_[e.id] = Joystick::connect(backend_->joystickName(e.id), backend_->joystickAxes(e.id));
        break;
    case K::JoyRemoved:
        if (auto it = joysticks_.find(e.id); it != joysticks_.end()) {
            // The copy keeps the device alive after the erase, and the map no longer lists it by
            // the time disconnect() runs.
            JoystickPtr device = it->second;
            joysticks_.erase(it);
            Joystick::disconnect(device);
        }
        break;
    case K::JoyAxis:
    case K::JoyButtonDown:
    case K::JoyButtonUp:
    case K::JoyHat:
    case K::JoyBall: {
        auto it = joysticks_.find(e.id);
        // Input from a device that was never added, or is already removed, is dropped.
        if (it == joysticks_.end()) break;
        // Holds the device through the callbacks, even if one of them closes the window and so
        // empties joysticks_.
        JoystickPtr d = it->second;
        if (e.kind == K::JoyAxis) d->onAxisMove.dispatch({e.index, Joystick::axisValue(e.value)});
        else if (e.kind == K::JoyButtonDown) d->onButtonDown.dispatch({e.index});
        else if (e.kind == K::JoyButtonUp) d->onButtonUp.dispatch({e.index});
        else if (e.kind == K::JoyHat) d->onHatMove.dispatch({e.index, e.value});
        else d->onTrackballMove.dispatch({e.index, e.dx, e.dy});
        break;
    }
    }
    return true;
}

static const bool registered = rt::ClassBuilder<Window>("lime.ui.Window")
                                   .noConstructor()
                                   .method<&Window::resize>("resize")
                                   .method<&Window::fullscreen>("get_fullscreen")
                                   .method<&Window::setFullscreen>("set_fullscreen")
                                   .method<&Window::width>("get_width")
                                   .method<&Window::height>("get_height")
                                   .method<&Window::get_context>("get_context")
                                   .done();

}  // namespace fw
