// A virtual SDL gamepad on the real window back end (Xvfb in CI), bound as
// the game binds device 0, pressing and releasing controls; skipped when no
// display can be opened.
#include "com/tessary/Input.h"
#include "framework/app/SdlWindowBackend.h"
#include "framework/app/Window.h"
#include "framework/input/Joystick.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

using com::tessary::Input;

namespace {

// The controls and the bindings the game's own set-up script makes.
void bindAsTheGame() {
    // Each control is defined with a single key code. The joystick ids further down refer to
    // controls by these names, so the spelling must match in both tables.
    const std::pair<const char*, int> keys[] = {{"Left", 37}, {"Up", 38},  {"Right", 39},       {"Down", 40},      {"Space", 32},
                                                {"Esc", 27},  {"Enter", 13}, {"Left Analog", 65}, {"Right Analog", 68}, {"Up Analog", 87},
                                                {"Down Analog", 83}};
    for (const auto& [control, code] : keys) Input::define(control, rt::Array::of({code}));
    // An id is the device number, then a button number, a hat direction or a signed axis. The test
    // drives only "0, 0" for Space and "0, right hat" for Right.
    const std::pair<const char*, const char*> bindings[] = {
        {"0, 0", "Space"},       {"0, 1", "Esc"},        {"0, 7", "Enter"},        {"0, left hat", "Left"},        {"0, right hat", "Right"},
        {"0, up hat", "Up"},     {"0, down hat", "Down"}, {"0, -axis 0", "Left Analog"}, {"0, +axis 0", "Right Analog"},
        {"0, -axis 1", "Up Analog"}, {"0, +axis 1", "Down Analog"}};
    for (const auto& [id, control] : bindings) Input::mapJoystickButton(id, control);
    Input::setJoySensitivity(0.2);
    Input::enableJoystick();
}

TEST(InputJoystickSdl, VirtualPadWalksAndJumpsAndItsDetachReleasesBoth) {
    if (!fw::SdlWindowBackend::videoAvailable()) GTEST_SKIP() << "no display";
    std::unique_ptr<testsupport::WindowInputRig> rig;
    try {
        // Opening the window can still fail after the display check has passed; the ScriptError
        // then turns into a skip, not a failure.
        rig = std::make_unique<testsupport::WindowInputRig>([] { return fw::WindowBackendPtr(std::make_unique<fw::SdlWindowBackend>()); });
    } catch (const rt::ScriptError& e) {
        GTEST_SKIP() << e.message();
    }
    bindAsTheGame();
    std::vector<std::string> seen;
    // Runs on each engine update and adds one line on both controls, such as "Right held pressed;
    // Space -; ", so seen is a frame by frame history.
    rig->harness->engine->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [&seen](std::vector<rt::Dynamic>&) {
        std::string s;
        for (const char* control : {"Right", "Space"})
            s += std::string(control) + (Input::check(control) ? " held" : " -") + (Input::pressed(control) ? " pressed" : "") +
                 (Input::released(control) ? " released" : "") + "; ";
        seen.push_back(s);
        return rt::Dynamic();
    }));

    // Two axes, eight buttons and one hat are just enough for the bindings, whose highest button
    // is 7 and highest axis 1.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    rig->window->pumpEvents();
    ASSERT_EQ(fw::Joystick::devices().size(), 1u);
    // The id must be 0, because every binding above starts with device 0.
    EXPECT_EQ(fw::Joystick::devices()[0]->id, 0);
    // A step before any input gives the first, idle entry in seen.
    rig->step();

    // SDL takes up the virtual state, the window pumps the resulting events, then the engine
    // steps, so a change made before the call shows in that frame's entry.
    auto frame = [&] {
        SDL_JoystickUpdate();
        rig->window->pumpEvents();
        rig->step();
    };
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    frame();
    // The hat has not moved, so Right stays held but is no longer pressed.
    frame();
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    // Set together with the centred hat, so one frame shows Right released and Space pressed.
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    frame();
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    frame();
    // Pulled while walking and jumping.
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    frame();
    // Neither control is let go first, so the releases in the next entry come from the removal
    // alone.
    SDL_JoystickDetachVirtual(index);
    frame();
    SDL_JoystickClose(pad);
    frame();

    // Eight entries: the idle step and seven calls of frame().
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Right -; Space -; ",
                        "Right held pressed; Space -; ",
                        "Right held; Space -; ",
                        "Right - released; Space held pressed; ",
                        "Right -; Space - released; ",
                        "Right held pressed; Space held pressed; ",
                        "Right - released; Space - released; ",
                        "Right -; Space -; ",
                    }));
    EXPECT_TRUE(fw::Joystick::devices().empty());
}

}  // namespace
