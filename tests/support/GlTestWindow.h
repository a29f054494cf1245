#pragma once
// A small window with a current OpenGL 2.1 context for renderer tests.
// Where no display is available `ok()` is false and the test should skip.

#include <string>

struct SDL_Window;

namespace testsupport {

class GlTestWindow {
public:
    GlTestWindow(int width, int height);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void swap();

private:
    int width_, height_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace testsupport
