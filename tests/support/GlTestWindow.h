#pragma once
// A small window with a current OpenGL 2.1 context for renderer tests.
// Where no display is available `ok()` is false and the test should skip,
// with BK_SKIP_WITHOUT_DISPLAY.

#include <gtest/gtest.h>

#include <string>

// Skips a test that needs a display, or fails it under CI (CI=true), where
// a missing virtual display must not pass as a run of skipped tests.
#define BK_SKIP_WITHOUT_DISPLAY(message)                                                             \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "",                                                 \
                             ::testsupport::displayRequired() ? ::testing::TestPartResult::kFatalFailure \
                                                              : ::testing::TestPartResult::kSkip)        \
           << message

struct SDL_Window;

namespace testsupport {

// Whether the run is under CI, where tests needing a display must have one.
bool displayRequired();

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
