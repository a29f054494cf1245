#pragma once
// A window without a machine: sizes and modes change as a desktop would
// change them (a size change is also reported later as an event), events
// come from the test, and every call is counted.

#include "framework/app/WindowBackend.h"

#include <deque>
#include <map>

namespace fw {

class DummyWindowBackend final : public WindowBackend {
public:
    struct State {
        bool opened = false;
        WindowSpec spec;
        std::string title;
        int width = 0, height = 0;
        bool fullscreen = false;
        int windowedWidth = 0, windowedHeight = 0;
        int displayWidth = 1920, displayHeight = 1080;
        bool cursorVisible = true;
        int swaps = 0;
        bool failFullscreen = false;
        std::deque<WindowEvent> pending;
        std::map<std::int64_t, std::pair<std::string, int>> joysticks;
    };

    // The state lives apart from the back end so a test keeps seeing it
    // after handing the back end over.
    explicit DummyWindowBackend(std::shared_ptr<State> state = std::make_shared<State>()) : state_(std::move(state)) {}
    const std::shared_ptr<State>& state() const { return state_; }

    void push(const WindowEvent& e) { state_->pending.push_back(e); }

    void open(const WindowSpec& spec) override;
    void close() override { state_->opened = false; }
    std::string title() const override { return state_->title; }
    void setTitle(const std::string& title) override { state_->title = title; }
    void size(int& width, int& height) const override;
    void drawableSize(int& width, int& height) const override { size(width, height); }
    void resize(int width, int height) override;
    bool setFullscreen(bool on) override;
    bool isFullscreen() const override { return state_->fullscreen; }
    void displaySize(int& width, int& height) const override;
    void showCursor(bool visible) override { state_->cursorVisible = visible; }
    void pollEvents(std::vector<WindowEvent>& out) override;
    void makeCurrent() override {}
    void swapBuffers() override { ++state_->swaps; }
    bool hasGL() const override { return false; }
    bool isGLES() const override { return false; }
    std::string joystickName(std::int64_t id) const override;
    int joystickAxes(std::int64_t id) const override;

private:
    void sized();
    std::shared_ptr<State> state_;
};

}  // namespace fw
