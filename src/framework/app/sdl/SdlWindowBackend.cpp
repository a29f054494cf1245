/*
 * Drives one SDL2 window with its GL context and turns SDL's event queue into WindowEvent records.
 * open() looks for a context on desktop GL first and on GL ES second; without a window the window
 * calls do nothing and the window and drawable sizes read 0 x 0. pollEvents() also owns the
 * joystick handles: it opens them as devices appear and closes them as they go, and the name and
 * axis queries read the same map. close() may run more than once, and both the destructor and an
 * open() on a live window rely on that.
 */
#include "framework/app/sdl/SdlWindowBackend.h"

#include "framework/app/ProcessStop.h"

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace fw {

namespace {
// SDL keeps only its latest error text, so call this before any other SDL call can replace it.
[[noreturn]] void fail(const std::string& what) {
    throw rt::ScriptError(what + ": " + SDL_GetError());
}

// SDL reads these values while it creates the window and the context, so they must be set before
// SDL_CreateWindow. The reset at the start keeps settings of an earlier attempt from leaking into
// this one.
void setAttributes(const WindowSpec& spec, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
    // colorDepth 16 asks for RGB565 at least; drivers may give more.
    bool deep = spec.colorDepth > 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, spec.stencilBuffer ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, spec.depthBuffer ? 16 : 0);
    // antialiasing is the number of samples per pixel: 4 asks for one multisample buffer with 4
    // samples, 0 or less for none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, spec.antialiasing > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, spec.antialiasing > 0 ? spec.antialiasing : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL takes 1 as a demand for hardware rendering and 0 as one for software rendering; leaving
    // the attribute unset would allow either.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, spec.hardware ? 1 : 0);
}
}  // namespace

SdlWindowBackend::~SdlWindowBackend() {
    close();
}

// The answer is worked out once and kept for the life of the process, so later changes to the
// environment have no effect.
bool SdlWindowBackend::videoAvailable() {
    static int state = 0;  // 0 untried, 1 up, -1 none
    if (state == 0) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        bool reachable = (x && *x) || (wl && *wl);
        // SDL is started only when one of the two variables is set and not empty. A failed start
        // is stored as -1 too, so it is not tried again.
        state = reachable && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
    }
    return state > 0;
}

void SdlWindowBackend::open(const WindowSpec& spec) {
    if (window_) close();
    // By default SDL ignores joystick input while the application is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Touches also move the mouse (the on-screen joystick follows it); the
    // mouse never makes touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) fail("Cannot start the video system");
    videoInit_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (spec.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (spec.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (spec.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (spec.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (spec.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (spec.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // No high-DPI flag: the drawable stays the window's size.
    int width = spec.width, height = spec.height;
    // Shrinks the local copies before the window is made; spec keeps the size that was asked for.
    fit(width, height);
    // Without a coordinate SDL chooses the place on the display numbered spec.display. A given
    // coordinate is used as it is, and spec.display plays no part in it.
    int x = spec.hasX ? spec.x : static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(spec.display));
    int y = spec.hasY ? spec.y : static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(spec.display));
    // The pixel format belongs to the window from its creation, so the GL ES attempt needs a new
    // window and not just a new context. A window whose context fails is destroyed and set to
    // null, which is why a null window_ after the loop means that both attempts failed.
    for (bool es : {false, true}) {
        setAttributes(spec, es);
        window_ = SDL_CreateWindow(spec.title.c_str(), x, y, width, height, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = es;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) fail("Cannot open the window with a GL context");
    ProcessStop::installDisplayHandlers();
    // The swap interval applies to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(window_, context_);
    if (spec.vsync) SDL_GL_SetSwapInterval(1);  // refused by some drivers: then frames are paced by time only
}

// The context goes before the window it was made for. Handles are set to null and the map is
// emptied, so a second call finds nothing to release.
void SdlWindowBackend::close() {
    for (auto& [id, joy] : joysticks_) SDL_JoystickClose(joy);
    joysticks_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Video stays up once started: shutting it down unloads the GL and
    // window-system libraries for nothing, the process is about to end.
    videoInit_ = false;
}

std::string SdlWindowBackend::title() const {
    return window_ ? SDL_GetWindowTitle(window_) : "";
}

void SdlWindowBackend::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindowBackend::size(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindowBackend::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindowBackend::resize(int width, int height) {
    fit(width, height);
    if (window_) SDL_SetWindowSize(window_, width, height);
}

// Leaves a size within the limit untouched, even zero or negative ones. Otherwise the longer side
// decides: 32768 x 8192 gives factors 0.5 and 2, the smaller one wins, and the result is 16384 x
// 4096.
void SdlWindowBackend::fit(int& width, int& height) {
    if (width <= MAX_SIDE && height <= MAX_SIDE) return;
    // Both sides shrink by one factor, so the stage keeps its shape.
    const double factor = std::min(static_cast<double>(MAX_SIDE) / std::max(width, 1), static_cast<double>(MAX_SIDE) / std::max(height, 1));
    // The product is cut down to a whole number, so a very thin window could lose a side: 65536 x
    // 2 has factor 0.25, its height becomes 0.5 and then 0, and the clamp lifts it to 1.
    const int w = std::clamp(static_cast<int>(width * factor), 1, MAX_SIDE);
    const int h = std::clamp(static_cast<int>(height * factor), 1, MAX_SIDE);
    RT_TRACE("fw.app.SdlWindowBackend", "Window of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
                                            std::to_string(MAX_SIDE) + " pixels a side; made " + std::to_string(w) + " x " +
                                            std::to_string(h));
    width = w;
    height = h;
}

bool SdlWindowBackend::setFullscreen(bool on) {
    return window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindowBackend::isFullscreen() const {
    // SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both kinds of full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindowBackend::displaySize(int& width, int& height) const {
    width = height = 0;
    SDL_DisplayMode mode;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // A negative display index means SDL could not tell where the window is; the first display is
    // used then. If the mode query fails as well, the result stays 0 x 0.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

void SdlWindowBackend::showCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Inside the switches, break leads to the push_back below, while continue skips to the next SDL
// event and reports nothing. A new case must pick the right one, or it sends a record with the
// default kind, Quit.
void SdlWindowBackend::pollEvents(std::vector<WindowEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent w;
        using K = WindowEvent::Kind;
        switch (e.type) {
        case SDL_QUIT: w.kind = K::Quit; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: w.kind = K::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: w.kind = K::FocusLost; break;
            // SDL sends SIZE_CHANGED for changes made by the program as well as by the user; its
            // RESIZED event covers only changes from outside, so resize() would go unreported with
            // it.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                w.kind = K::Resized;
                w.x = e.window.data1;
                w.y = e.window.data2;
                break;
            case SDL_WINDOWEVENT_RESTORED: w.kind = K::Restored; break;
            case SDL_WINDOWEVENT_MINIMIZED: w.kind = K::Minimized; break;
            case SDL_WINDOWEVENT_MAXIMIZED: w.kind = K::Maximized; break;
            default: continue;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            w.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            w.sym = e.key.keysym.sym;
            w.scancode = e.key.keysym.scancode;
            w.repeat = e.key.repeat != 0;
            w.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            w.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            w.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            break;
        case SDL_MOUSEMOTION:
            w.kind = K::MouseMove;
            w.x = e.motion.x;
            w.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            w.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            // Buttons other than these three become 0 and are dropped, so a mouse button record
            // carries 1, 2 or 3.
            w.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button == SDL_BUTTON_RIGHT ? 3 : 0;
            if (!w.button) continue;
            w.x = e.button.x;
            w.y = e.button.y;
            break;
        case SDL_MOUSEWHEEL:
            w.kind = K::MouseWheel;
            // A flipped direction means the system has reversed the wheel, so the sign is turned
            // back: y = -1 marked as flipped gives 1.
            w.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            w.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels:
            // 0.25 in a window 800 wide gives x = 200. The size is read for each event, so a
            // resize is followed at once.
            int ww = 0, wh = 0;
            size(ww, wh);
            w.x = e.tfinger.x * ww;
            w.y = e.tfinger.y * wh;
            w.id = e.tfinger.fingerId;
            break;
        }
        case SDL_JOYDEVICEADDED: {
            // In this event "which" is a device index, while the other joystick events carry an
            // instance id. The device is opened first to learn that id, and SDL sends no axis or
            // button events for a joystick that is not open.
            SDL_Joystick* joy = SDL_JoystickOpen(e.jdevice.which);
            if (!joy) continue;
            w.kind = K::JoyAdded;
            w.id = SDL_JoystickInstanceID(joy);
            // SDL counts the opens of one device, so closing the extra one leaves the stored
            // handle valid.
            if (joysticks_.count(w.id)) {
                SDL_JoystickClose(joy);  // already announced
                continue;
            }
            joysticks_[w.id] = joy;
            break;
        }
        case SDL_JOYDEVICEREMOVED:
            w.kind = K::JoyRemoved;
            w.id = e.jdevice.which;
            break;
        case SDL_JOYAXISMOTION:
            w.kind = K::JoyAxis;
            w.id = e.jaxis.which;
            w.index = e.jaxis.axis;
            w.value = e.jaxis.value;
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            w.kind = e.type == SDL_JOYBUTTONDOWN ? K::JoyButtonDown : K::JoyButtonUp;
            w.id = e.jbutton.which;
            w.index = e.jbutton.button;
            break;
        case SDL_JOYHATMOTION:
            w.kind = K::JoyHat;
            w.id = e.jhat.which;
            w.index = e.jhat.hat;
            w.value = e.jhat.value;
            break;
        case SDL_JOYBALLMOTION:
            w.kind = K::JoyBall;
            w.id = e.jball.which;
            w.index = e.jball.ball;
            w.dx = e.jball.xrel;
            w.dy = e.jball.yrel;
            break;
        default: continue;
        }
        out.push_back(w);
        // Once the handle is closed, joystickName() gives an empty text and joystickAxes() 0 for
        // this id, even though the JoyRemoved record is still waiting in out. Whoever needs the
        // name on removal must have kept it since JoyAdded.
        if (w.kind == WindowEvent::Kind::JoyRemoved) {
            if (auto it = joysticks_.find(w.id); it != joysticks_.end()) {
                SDL_JoystickClose(it->second);
                joysticks_.erase(it);
            }
        }
    }
}

void SdlWindowBackend::makeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlWindowBackend::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string SdlWindowBackend::joystickName(std::int64_t id) const {
    auto it = joysticks_.find(id);
    // Null stands for an unknown id as well as for a device SDL has no name for; a std::string
    // must not be built from null.
    const char* name = it == joysticks_.end() ? nullptr : SDL_JoystickName(it->second);
    return name ? name : "";
}

int SdlWindowBackend::joystickAxes(std::int64_t id) const {
    auto it = joysticks_.find(id);
    return it == joysticks_.end() ? 0 : SDL_JoystickNumAxes(it->second);
}

}  // namespace fw
