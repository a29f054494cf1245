#include "support/GlTestWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

// The session bus connection SDL's video start-up opens is never freed by
// libdbus; it is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace testsupport {

bool displayRequired() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

namespace {
// Video stays up for the rest of the process once started: shutting it
// down unloads the GL and window-system libraries, whose own start-up
// allocations would then show as leaks.
bool startVideo(std::string& error) {
    static int state = 0;  // 0 untried, 1 up, -1 failed
    if (state == 0) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) {
            state = -1;
        } else {
            state = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? 1 : -1;
        }
    }
    if (state < 0) error = "no display";
    return state > 0;
}
}  // namespace

GlTestWindow::GlTestWindow(int width, int height) : width_(width), height_(height) {
    if (!startVideo(error_)) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
}

GlTestWindow::~GlTestWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GlTestWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace testsupport
