/*
 * Shows or hides the pointer over every window of the current application; without an application
 * it does nothing.
 */
#include "framework/app/Mouse.h"

#include "framework/app/Application.h"

namespace fw {

namespace {
void cursor(bool visible) {
    if (Application* app = Application::current()) {
        for (const WindowPtr& w : app->windows()) w->showCursor(visible);
    }
}
}  // namespace

void Mouse::hide() {
    cursor(false);
}

void Mouse::show() {
    cursor(true);
}

}  // namespace fw
