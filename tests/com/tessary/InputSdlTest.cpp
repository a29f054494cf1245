// A key press through SDL's own event queue, and a virtual SDL gamepad
// bound as the game binds device 0, on the real window back end (Xvfb in
// CI); skipped when no display can be opened.
#include "com/tessary/Input.h"
#include "framework/app/Window.h"
#include "framework/app/sdl/SdlWindowBackend.h"
#include "framework/input/Joystick.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace input_sdl_test {

using com::tessary::Input;

namespace {

// Builds the key event by hand and queues it as SDL would. SDL copies the event into its queue, so
// the local may go out of scope at once. A failed ASSERT_EQ here leaves only this helper, not the
// calling test, which carries on with the failure recorded.
void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The rig on SDL's back end; null, with the reason, when it cannot open.
std::unique_ptr<testsupport::WindowInputRig> sdlRig(std::string& why) {
    // Asked before a back end is built, so a machine without a display gives a skip with a reason
    // instead of a failed test.
    if (!fw::SdlWindowBackend::videoAvailable()) {
        why = "no display";
        return nullptr;
    }
    // A display may be reported and still fail to open. A ScriptError thrown while the rig is
    // built becomes the skip reason, while any other exception escapes and fails the test.
    try {
        return std::make_unique<testsupport::WindowInputRig>([] { return fw::WindowBackendPtr(std::make_unique<fw::SdlWindowBackend>()); });
    } catch (const rt::ScriptError& e) {
        why = e.message();
        return nullptr;
    }
}

TEST(InputSdl, KeyFromSdlsQueueIsPressedInTheNextStepAndHeldUntilReleased) {
    std::string why;
    auto rig = sdlRig(why);
    if (!rig) GTEST_SKIP() << why;
    Input::define("Right", rt::Array::of({39}));
    std::vector<std::string> seen;
    // Logs one entry per engine update, so the position in seen is the step number. The closure
    // holds a reference to seen, which must therefore live through every step.
    rig->harness->engine->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [&seen](std::vector<rt::Dynamic>&) {
        seen.push_back(std::string(Input::check("Right") ? "held" : "-") + (Input::pressed("Right") ? " pressed" : "") +
                       (Input::released("Right") ? " released" : ""));
        return rt::Dynamic();
    }));
    // Drops key events already waiting, so that only the pushed ones reach the next pump. The two
    // constants are the ends of an inclusive range of event types.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    rig->window->pumpEvents();
    // Two steps follow a single pump: the first sees "held pressed", the second only "held",
    // because the press edge lasts one step while the hold lasts until the release.
    rig->step();
    rig->step();
    pushKey(SDL_KEYUP, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    rig->window->pumpEvents();
    rig->step();
    EXPECT_EQ(seen, (std::vector<std::string>{"held pressed", "held", "- released"}));
    // The last key stays 39 after its release; letting go does not reset it.
    EXPECT_EQ(Input::lastKey, 39);
}

// The controls and the bindings the game's own set-up script makes.
void bindAsTheGame() {
    // Each control gets one key code first, and the pad ids below are then mapped to the same
    // control names. The analog controls have the codes of A, D, W and S, so a stick and the hat
    // drive different controls.
    const std::pair<const char*, int> keys[] = {{"Left", 37}, {"Up", 38},  {"Right", 39},       {"Down", 40},      {"Space", 32},
                                                {"Esc", 27},  {"Enter", 13}, {"Left Analog", 65}, {"Right Analog", 68}, {"Up Analog", 87},
                                                {"Down Analog", 83}};
    for (const auto& [control, code] : keys) Input::define(control, rt::Array::of({code}));
    const std::pair<const char*, const char*> bindings[] = {
        {"0, 0", "Space"},       {"0, 1", "Esc"},        {"0, 7", "Enter"},        {"0, left hat", "Left"},        {"0, right hat", "Right"},
        {"0, up hat", "Up"},     {"0, down hat", "Down"}, {"0, -axis 0", "Left Analog"}, {"0, +axis 0", "Right Analog"},
        {"0, -axis 1", "Up Analog"}, {"0, +axis 1", "Down Analog"}};
    for (const auto& [id, control] : bindings) Input::mapJoystickButton(id, control);
    Input::setJoySensitivity(0.2);
    Input::enableJoystick();
}

TEST(InputSdl, VirtualPadWalksAndJumpsAndItsDetachReleasesBoth) {
    std::string why;
    auto rig = sdlRig(why);
    if (!rig) GTEST_SKIP() << why;
    bindAsTheGame();
    std::vector<std::string> seen;
    // Writes both controls into one entry per step, so a change to one that wrongly disturbs the
    // other shows up in the same string.
    rig->harness->engine->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [&seen](std::vector<rt::Dynamic>&) {
        std::string s;
        for (const char* control : {"Right", "Space"})
            s += std::string(control) + (Input::check(control) ? " held" : " -") + (Input::pressed(control) ? " pressed" : "") +
                 (Input::released(control) ? " released" : "") + "; ";
        seen.push_back(s);
        return rt::Dynamic();
    }));

    // Two axes, eight buttons and one hat are just enough for the bindings: the highest button
    // bound is 7 and the highest axis 1. The call gives a device index, or a negative number on
    // failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // The pump delivers SDL's device-added event. Only then is the pad listed, and its id must be
    // 0 because every bound id starts with "0, ".
    rig->window->pumpEvents();
    ASSERT_EQ(fw::Joystick::devices().size(), 1u);
    EXPECT_EQ(fw::Joystick::devices()[0]->id, 0);
    rig->step();

    // SDL only stores the values set on a virtual pad; SDL_JoystickUpdate turns them into events.
    // It must come before the pump, or the step would still see the earlier state.
    auto frame = [&] {
        SDL_JoystickUpdate();
        rig->window->pumpEvents();
        rig->step();
    };
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    frame();
    frame();
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    // Changed in the same frame as the hat, so one entry has to show "Right - released" beside
    // "Space held pressed".
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    frame();
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    frame();
    // Pulled while walking and jumping: nothing stays held.
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    frame();
    // Detaching takes the device index, while the open handle stays valid until SDL_JoystickClose.
    // The frame between the two must already report both controls released, and the frame after
    // the close must be idle.
    SDL_JoystickDetachVirtual(index);
    frame();
    SDL_JoystickClose(pad);
    frame();

    // Eight entries: one for the step taken right after the pad was attached, then one for each of
    // the seven frames.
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

}  // namespace input_sdl_test
