/*
 * Keeps two sizes in the shared State, the current one and the one to go back to from full screen,
 * and changes them without any real window. When resize() or setFullscreen() changes the current
 * size or mode, a Resized event joins the same queue that push() fills, and pollEvents() empties
 * that queue from the front.
 */
#include "framework/app/dummy/DummyWindowBackend.h"

namespace fw {

void DummyWindowBackend::open(const WindowSpec& spec) {
    State& s = *state_;
    s.opened = true;
    s.spec = spec;
    s.title = spec.title;
    s.width = s.windowedWidth = spec.width;
    s.height = s.windowedHeight = spec.height;
    // Comes after the windowed size is stored, so leaving full screen can return to it. On a fresh
    // State an 800 x 600 spec ends at 1920 x 1080 with one Resized event waiting.
    if (spec.fullscreen) setFullscreen(true);
}

void DummyWindowBackend::size(int& width, int& height) const {
    width = state_->width;
    height = state_->height;
}

void DummyWindowBackend::sized() {
    WindowEvent e;
    e.kind = WindowEvent::Kind::Resized;
    e.x = state_->width;
    e.y = state_->height;
    state_->pending.push_back(e);
}

void DummyWindowBackend::resize(int width, int height) {
    State& s = *state_;
    s.windowedWidth = width;
    s.windowedHeight = height;
    // In full screen only the remembered windowed size changes; an unchanged size queues no event.
    if (s.fullscreen || (s.width == width && s.height == height)) return;
    s.width = width;
    s.height = height;
    sized();
}

bool DummyWindowBackend::setFullscreen(bool on) {
    State& s = *state_;
    // A test sets this flag to make the switch fail; sizes, mode and queue then stay as they were.
    if (s.failFullscreen) return false;
    if (s.fullscreen == on) return true;
    s.fullscreen = on;
    s.width = on ? s.displayWidth : s.windowedWidth;
    s.height = on ? s.displayHeight : s.windowedHeight;
    sized();
    return true;
}

void DummyWindowBackend::displaySize(int& width, int& height) const {
    width = state_->displayWidth;
    height = state_->displayHeight;
}

void DummyWindowBackend::pollEvents(std::vector<WindowEvent>& out) {
    while (!state_->pending.empty()) {
        out.push_back(state_->pending.front());
        state_->pending.pop_front();
    }
}

std::string DummyWindowBackend::joystickName(std::int64_t id) const {
    auto it = state_->joysticks.find(id);
    return it == state_->joysticks.end() ? "" : it->second.first;
}

int DummyWindowBackend::joystickAxes(std::int64_t id) const {
    auto it = state_->joysticks.find(id);
    return it == state_->joysticks.end() ? 0 : it->second.second;
}

}  // namespace fw
