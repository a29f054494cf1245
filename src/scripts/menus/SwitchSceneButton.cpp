// A screen-fixed button that switches scenes through a named transition
// style; only a release after a press on it clicks. "SwitchScene" sent by
// name clicks as well.

#include "scripts/generated/Design_289_289_SwitchSceneButton.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MouseButton.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"

#include <string_view>

namespace scripts {

namespace {

using com::tessary::behavior::ScriptScenes;
using Made = ScriptScenes::TransitionPtr;
// As a constant of the namespace it can be used in the lambdas below without a capture. A lambda
// that captures does not convert to the plain function pointers Style holds.
constexpr auto colour = ScriptScenes::DEFAULT_COLOR;

// One row of the table: a name and the functions that make its transitions from a duration.
// Creators that also want a colour are wrapped in a lambda to fit this one-argument form.
struct Style {
    std::string_view name;
    // Called without a null check, so every row must give one; only enter may be null.
    Made (*leave)(double);
    Made (*enter)(double);  // null: none of its own
};

// Names compared exactly, case included, first match wins.
const Style styles[] = {
    {"Fade", [](double t) { return ScriptScenes::createFadeOut(t, colour); }, [](double t) { return ScriptScenes::createFadeIn(t, colour); }},
    {"Blinds", [](double t) { return ScriptScenes::createBlindsOut(t, colour); }, [](double t) { return ScriptScenes::createBlindsIn(t, colour); }},
    {"Bubbles", [](double t) { return ScriptScenes::createBubblesOut(t, colour); },
     [](double t) { return ScriptScenes::createBubblesIn(t, colour); }},
    {"Spotlight", [](double t) { return ScriptScenes::createCircleOut(t, colour); },
     [](double t) { return ScriptScenes::createCircleIn(t, colour); }},
    {"Blur", &ScriptScenes::createPixelizeOut, &ScriptScenes::createPixelizeIn},
    {"Box", [](double t) { return ScriptScenes::createRectangleOut(t, colour); },
     [](double t) { return ScriptScenes::createRectangleIn(t, colour); }},
    {"Crossfade", &ScriptScenes::createCrossfadeTransition, nullptr},
    {"Slide Up", &ScriptScenes::createSlideUpTransition, nullptr},
    {"Slide Down", &ScriptScenes::createSlideDownTransition, nullptr},
    {"Slide Left", &ScriptScenes::createSlideLeftTransition, nullptr},
    {"Slide Right", &ScriptScenes::createSlideRightTransition, nullptr},
};

}  // namespace

void Design_289_289_SwitchSceneButton::init() {
    if (auto a = menus::MouseButton::ownActor(*this)) a->anchorToScreen();
    menus::MouseButton::withDown(*this, "SwitchSceneButton");
}

// Does the whole click: checks, sound, then the switch by style. The checks come first, so an
// empty target or a running transition leaves no trace.
void Design_289_289_SwitchSceneButton::_customEvent_SwitchScene() {
    if (!com::tessary::behavior::ScriptSaving::hasValue(_NextScene) || ScriptScenes::isTransitioning()) return;
    const int scene = menus::MouseButton::sceneOf(_NextScene, "scripts.Design_289_289_SwitchSceneButton");
    if (scene < 0) return;
    menus::MenuActions::sound(menus::MenuActions::CLICK_SOUND, 2);
    // A name that matches no row ends the loop without a switch, the click having sounded already.
    for (const Style& s : styles) {
        if (s.name != _TransitionStyle) continue;
        // Transitions are made only for the matching row. "Fade" with times 0.5 and 0.3 makes a
        // fade out of 0.5 and a fade in of 0.3; "Crossfade" makes one of 0.5 and passes null for
        // the second, leaving _InTime unused.
        ScriptScenes::switchScene(scene, s.leave(_OutTime), s.enter ? s.enter(_InTime) : nullptr);
        return;
    }
}

}  // namespace scripts
