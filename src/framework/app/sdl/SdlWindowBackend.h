#pragma once
// The window and GL context on SDL2: GL 2.1 (or GL ES 2.0 when desktop GL
// is missing), at least RGB565, 8 stencil bits, no depth, no multisampling,
// one swap per vertical blank when the driver allows it.

#include "framework/app/WindowBackend.h"

#include <map>

struct SDL_Window;
struct _SDL_Joystick;

namespace fw {

class SdlWindowBackend final : public WindowBackend {
public:
    SdlWindowBackend() = default;
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    void open(const WindowSpec& spec) override;
    void close() override;
    std::string title() const override;
    void setTitle(const std::string& title) override;
    void size(int& width, int& height) const override;
    void drawableSize(int& width, int& height) const override;
    void resize(int width, int height) override;
    bool setFullscreen(bool on) override;
    bool isFullscreen() const override;
    void displaySize(int& width, int& height) const override;
    void showCursor(bool visible) override;
    void pollEvents(std::vector<WindowEvent>& out) override;
    void makeCurrent() override;
    void swapBuffers() override;
    bool hasGL() const override { return context_ != nullptr; }
    bool isGLES() const override { return gles_; }
    std::string joystickName(std::int64_t id) const override;
    int joystickAxes(std::int64_t id) const override;

    // Whether SDL can open windows here (an X11 or Wayland display is
    // reachable); video stays started once this said yes.
    static bool videoAvailable();

    // No window side goes past this (pixels): the texture limit of common
    // GL drivers, and far past any display. A larger window is shrunk to fit,
    // keeping its shape, with a trace.
    static constexpr int MAX_SIDE = 16384;
    static void fit(int& width, int& height);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool videoInit_ = false;
    std::map<std::int64_t, _SDL_Joystick*> joysticks_;
};

}  // namespace fw
