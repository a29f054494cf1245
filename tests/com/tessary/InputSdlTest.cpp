// One key press through SDL's own event queue on the real window back end
// (Xvfb in CI); skipped when no display can be opened.
#include "com/tessary/Input.h"
#include "framework/app/SdlWindowBackend.h"
#include "framework/app/Window.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "support/engine/WindowInputRig.h"

#include <SDL.h>
#include <gtest/gtest.h>

using com::tessary::Input;

namespace {

void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(InputSdl, KeyFromSdlsQueueIsPressedInTheNextStepAndHeldUntilReleased) {
    if (!fw::SdlWindowBackend::videoAvailable()) GTEST_SKIP() << "no display";
    std::unique_ptr<testsupport::WindowInputRig> rig;
    try {
        rig = std::make_unique<testsupport::WindowInputRig>([] { return fw::WindowBackendPtr(std::make_unique<fw::SdlWindowBackend>()); });
    } catch (const rt::ScriptError& e) {
        GTEST_SKIP() << e.message();
    }
    Input::define("Right", rt::Array::of({39}));
    std::vector<std::string> seen;
    rig->harness->engine->whenUpdatedListeners->push(rt::makeClosure("watch", 2, [&seen](std::vector<rt::Dynamic>&) {
        seen.push_back(std::string(Input::check("Right") ? "held" : "-") + (Input::pressed("Right") ? " pressed" : "") +
                       (Input::released("Right") ? " released" : ""));
        return rt::Dynamic();
    }));
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    rig->window->pumpEvents();
    rig->step();
    rig->step();
    pushKey(SDL_KEYUP, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    rig->window->pumpEvents();
    rig->step();
    EXPECT_EQ(seen, (std::vector<std::string>{"held pressed", "held", "- released"}));
    EXPECT_EQ(Input::lastKey, 39);
}

}  // namespace
