#pragma once
// An engine on the real input path: a framework application whose window
// events reach Input through the stage, the engine stepping on Input's
// statics, and the root sprite a framework sprite on that stage. The
// window's back end is the dummy one unless the test gives a factory.
// Input's statics are reset when the rig is made and when it goes.

#include "framework/app/Application.h"
#include "framework/app/WindowEvent.h"
#include "support/engine/EngineHarness.h"

#include <functional>
#include <memory>
#include <string>

namespace fw {
class Sprite;
class Stage;
class Window;
}  // namespace fw

namespace testsupport {

class WindowInputRig {
public:
    using Factory = std::function<fw::WindowBackendPtr()>;
    // Sets up the harness (content, display, actors) before the engine starts.
    using Prepare = std::function<void(EngineHarness&)>;
    // An empty factory: the dummy back end. Throws what the application
    // throws when the window cannot open. The window and the engine's
    // screen are `width` x `height` pixels.
    explicit WindowInputRig(Factory factory = {}, const Prepare& prepare = {}, int width = 1136, int height = 640);
    ~WindowInputRig();
    WindowInputRig(const WindowInputRig&) = delete;
    WindowInputRig& operator=(const WindowInputRig&) = delete;

    // Runs a frame of exactly one engine step.
    void step();
    // A frame that runs no step.
    void idleFrame();

    // Window events, as the platform reports them (SDL key symbols).
    void key(bool down, int sym, bool repeat = false, bool shift = false);
    void mouse(bool down, int button = 1, double x = 0, double y = 0);
    void wheel(int steps);
    void moveMouse(double x, double y);
    void finger(fw::WindowEvent::Kind kind, long long id, double x, double y);

    std::unique_ptr<fw::Application> app;
    std::shared_ptr<fw::Window> window;
    std::shared_ptr<fw::Stage> stage;
    std::shared_ptr<fw::Sprite> rootSprite;
    std::unique_ptr<EngineHarness> harness;
};

}  // namespace testsupport
