/*
 * Builds a framework application with one window, then an engine harness whose stage, input and
 * root sprite are adapters over that window's objects. Input events are filled in by hand and
 * given straight to the window's handler. Time moves only through the harness clock, and frames
 * run by calling the engine's update directly, so sending an event and running the frame that
 * reacts to it are separate calls.
 */
#include "support/engine/WindowInputRig.h"

#include "com/tessary/Input.h"
#include "com/tessary/engine/framework/FrameworkRootSprite.h"
#include "com/tessary/engine/framework/FrameworkStageView.h"
#include "com/tessary/engine/statics/InputStatics.h"
#include "framework/app/Window.h"
#include "framework/app/dummy/DummyWindowBackend.h"
#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"
#include "framework/input/Joystick.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

namespace testsupport {

using com::tessary::Input;
namespace ce = com::tessary::engine;

WindowInputRig::WindowInputRig(Factory factory, const Prepare& prepare, int width, int height) {
    Input::resetStatics();
    // Has to be set before create() below, which opens the window through it.
    fw::Application::setBackendFactory(factory ? std::move(factory) : [] { return fw::WindowBackendPtr(std::make_unique<fw::DummyWindowBackend>()); });
    auto win = rt::Record::make();
    win->setField("title", "Bramblekeep");
    win->setField("width", width);
    win->setField("height", height);
    auto cfg = rt::Record::make();
    cfg->setField("fps", 65);
    cfg->setField("windows", rt::Array::of({win}));
    app = std::make_unique<fw::Application>();
    app->create(cfg);
    window = app->window();
    stage = app->stage();
    rootSprite = std::make_shared<fw::Sprite>();
    stage->addChild(rootSprite);

    harness = std::make_unique<EngineHarness>(false);
    harness->customStage = std::make_shared<ce::FrameworkStageView>(stage, window);
    harness->customInput = std::make_shared<ce::InputStatics>();
    // The size is captured by value, because the callback outlives the constructor's parameters.
    harness->customRoot = std::make_shared<ce::FrameworkRootSprite>(rootSprite, [width, height] {
        return std::make_pair(static_cast<double>(width), static_cast<double>(height));
    });
    // Runs after the custom parts are in place, so a test can replace them too, and before
    // start(), which is when the harness takes them up.
    if (prepare) prepare(*harness);
    harness->start();
}

WindowInputRig::~WindowInputRig() {
    Input::resetStatics();
    // The engine goes before the application, since its adapters refer to the application's window
    // and stage.
    harness.reset();
    app.reset();
    // The factory is static and would outlast the rig, so the next application would otherwise
    // still open on this one's back end.
    fw::Application::setBackendFactory(nullptr);
    fw::Joystick::reset();
}

void WindowInputRig::step() {
    // Drops time left over from earlier frames, so the 11 ms below give one step and a remainder
    // cannot add a second.
    harness->engine->acc = 0;
    harness->clock->advance(11);
    harness->engine->onUpdate();
}

void WindowInputRig::idleFrame() {
    // Cleared here as well, so that earlier leftover time plus these 5 ms cannot reach a full
    // step.
    harness->engine->acc = 0;
    harness->clock->advance(5);
    harness->engine->onUpdate();
}

void WindowInputRig::key(bool down, int sym, bool repeat, bool shift) {
    fw::WindowEvent e;
    e.kind = down ? fw::WindowEvent::Kind::KeyDown : fw::WindowEvent::Kind::KeyUp;
    e.sym = sym;
    e.repeat = repeat;
    e.shift = shift;
    window->handle(e);
}

void WindowInputRig::mouse(bool down, int button, double x, double y) {
    fw::WindowEvent e;
    e.kind = down ? fw::WindowEvent::Kind::MouseDown : fw::WindowEvent::Kind::MouseUp;
    e.button = button;
    e.x = x;
    e.y = y;
    window->handle(e);
}

void WindowInputRig::wheel(int steps) {
    fw::WindowEvent e;
    e.kind = fw::WindowEvent::Kind::MouseWheel;
    e.wheel = steps;
    window->handle(e);
}

void WindowInputRig::moveMouse(double x, double y) {
    fw::WindowEvent e;
    e.kind = fw::WindowEvent::Kind::MouseMove;
    e.x = x;
    e.y = y;
    window->handle(e);
}

void WindowInputRig::finger(fw::WindowEvent::Kind kind, long long id, double x, double y) {
    fw::WindowEvent e;
    e.kind = kind;
    e.id = id;
    e.x = x;
    e.y = y;
    window->handle(e);
}

}  // namespace testsupport
