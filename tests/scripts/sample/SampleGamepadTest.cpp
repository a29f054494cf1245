// The sample level's player driven by a gamepad: a virtual SDL pad bound as
// the game binds device 0, on the real window back end (Xvfb in the test
// run), walks the player with its hat and makes it jump with button 0, as
// the keyboard does; pulled mid-walk, the player stops.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/models/Actor.h"
#include "framework/app/Window.h"
#include "framework/app/sdl/SdlWindowBackend.h"
#include "framework/input/Joystick.h"
#include "runtime/ScriptError.h"
#include "support/ContentFolder.h"
#include "support/GlTestWindow.h"
#include "support/engine/WindowInputRig.h"

#include "SampleEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sample_gamepad_test {

namespace {

using namespace com::tessary;

TEST(SampleGamepad, TheHatWalksButtonZeroJumpsAndPullingThePadStopsThePlayer) {
    if (!fw::SdlWindowBackend::videoAvailable()) BK_SKIP_WITHOUT_DISPLAY("no display");
    auto game = testsupport::ContentFolder::sampleGame();
    game->useAsContent();
    std::ifstream in(game->file("config/game-config.json"));
    std::stringstream text;
    text << in.rdbuf();
    Config::loadFromString(text.str());
    Config::physicsMode = 1;
    std::unique_ptr<testsupport::WindowInputRig> rig;
    try {
        rig = std::make_unique<testsupport::WindowInputRig>([] { return fw::WindowBackendPtr(std::make_unique<fw::SdlWindowBackend>()); },
                                                            &testsupport::runGameContent);
    } catch (const rt::ScriptError& e) {
        BK_SKIP_WITHOUT_DISPLAY(e.message());
    }
    Input::loadInputConfig();
    // The game's own bindings of device 0 (button 0 is "Space", whose key
    // also jumps in the level).
    for (auto [id, control] : {std::pair{"0, 0", "Space"}, {"0, left hat", "Left"}, {"0, right hat", "Right"}, {"0, up hat", "Up"}})
        Input::mapJoystickButton(id, control);
    Input::enableJoystick();

    Engine& e = *rig->harness->engine;
    auto player = [&e] {
        for (const auto& a : e.allActors->values())
            if (a && a->behaviors && a->behaviors->hasBehavior("Walk and Jump")) return std::dynamic_pointer_cast<models::Actor>(a);
        return std::shared_ptr<models::Actor>();
    };
    auto frames = [&rig](int n) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            rig->window->pumpEvents();
            rig->step();
        }
    };
    ASSERT_TRUE(player());
    frames(200);  // onto the floor
    const double floorY = player()->getY();

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    frames(1);

    const double x0 = player()->getX();
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    frames(100);
    EXPECT_GE(player()->getX() - x0, 100) << "walked right";
    EXPECT_EQ(player()->getAnimation(), "Walk Right");
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    frames(5);
    EXPECT_EQ(player()->getAnimation(), "Stand Right");

    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    frames(2);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    double highest = floorY;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        highest = std::min(highest, player()->getY());
    }
    EXPECT_LT(highest, floorY - 10) << "jumped";
    frames(200);
    EXPECT_NEAR(player()->getY(), floorY, 1) << "landed";

    // Pulled while walking: the hat's control is let go.
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    frames(10);
    SDL_JoystickDetachVirtual(index);
    frames(2);
    SDL_JoystickClose(pad);
    const double stoppedAt = player()->getX();
    frames(20);
    EXPECT_EQ(player()->getX(), stoppedAt);
    EXPECT_EQ(player()->getXVelocity(), 0);

    rig.reset();
    Config::physicsMode = 0;
    testsupport::ContentFolder::dropContent();
}

}  // namespace

}  // namespace sample_gamepad_test
