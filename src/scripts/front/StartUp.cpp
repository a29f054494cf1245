#include "scripts/front/StartUp.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/SceneCamera.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/APIKeys.h"
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/utils/Utils.h"
#include "framework/store/Steam.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <vector>

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptSound;
using support::GameAttributes;

constexpr const char* kClass = "scripts.front.StartUp";

// Device 0 only; the stick drives its own controls, not the hat's.
struct Binding {
    const char* input;
    const char* control;
};
constexpr Binding gamepad[] = {
    {"0, 0", "Space"},           {"0, 1", "Esc"},           {"0, 7", "Enter"},          {"0, left hat", "Left"},
    {"0, right hat", "Right"},   {"0, up hat", "Up"},       {"0, down hat", "Down"},    {"0, -axis 0", "Left Analog"},
    {"0, +axis 0", "Right Analog"}, {"0, -axis 1", "Up Analog"}, {"0, +axis 1", "Down Analog"},
};

rt::Dynamic startStore(std::vector<rt::Dynamic>&) {
    // Whether the store answers is of no concern here: the game runs without it.
    if (GameAttributes::isSet("Steamworks On")) fw::Steam::init(com::tessary::APIKeys::steamAppIDValue());
    return {};
}

rt::Dynamic toLoading(std::vector<rt::Dynamic>&) {
    FadeSwitch::to(13, 0, 1);
    return {};
}

rt::Dynamic toLogo(std::vector<rt::Dynamic>&) {
    FadeSwitch::to(14, 1, 0);
    return {};
}

rt::Dynamic toTitle(std::vector<rt::Dynamic>&) {
    FadeSwitch::to(StartUp::TITLE, 0, 0.8);
    return {};
}

rt::Dynamic afterLoad(Script& self, std::vector<rt::Dynamic>&) {
    ScriptSaving::setGameAttribute("iPhoneX X Adjustment", rt::Dynamic(16));
    ScriptSaving::setGameAttribute("iPhoneX Y Adjustment", rt::Dynamic(4));
    Script::runLater(2500, rt::makeFunction("StartUp.toLogo", 1, &toLogo), nullptr);
    if (auto music = ScriptSound::getSound(StartUp::TITLE_MUSIC)) {
        ScriptSound::loopSoundOnChannel(music, 0);
    } else {
        RT_TRACE(kClass, "No sound " + std::to_string(StartUp::TITLE_MUSIC) + " for the title music; it is left out");
    }
    // The counters the slot keeps are numbers whatever an older build or a
    // damaged file left in them; the rest of the progress stays.
    for (const char* counter : {"Time Counter", "Death Counter", "Time Trial Mode", "Ad Counter"}) GameAttributes::repairNumber(counter);
    // Progress recorded without the intro's marker is dropped; the list
    // stays the same object.
    rt::ArrayPtr levels = GameAttributes::levelsCompleted();
    if (!com::tessary::utils::Utils::contains(levels, rt::Dynamic(0))) levels->clear();
    // The option only ever switches full screen on here.
    if (auto e = Script::liveEngine()) {
        if (GameAttributes::isSet("Fullscreen") && !e->isInFullScreen()) com::tessary::behavior::ScriptCamera::toggleFullScreen();
    }
    // The store flag belongs to the build, not to the slot.
    ScriptSaving::setGameAttribute("Steamworks On", self.getFieldByName("_SteamworksOn"));
    return {};
}

}  // namespace

void StartUp::prepare(Script&, int) {
    support::SceneCamera::centre();
    com::tessary::Input::enableJoystick();
    for (const Binding& b : gamepad) com::tessary::Input::mapJoystickButton(b.input, b.control);
    com::tessary::Input::setJoySensitivity(0.2);
    Script::runLater(100, rt::makeFunction("StartUp.startStore", 1, &startStore), nullptr);
    com::tessary::behavior::ScriptCamera::hideCursor();
    Script::runLater(1000, rt::makeFunction("StartUp.toLoading", 1, &toLoading), nullptr);
}

void StartUp::loadSave(Script& self, int) {
    support::SceneCamera::centre();
    self.setFieldByName("_SteamworksOn", rt::Dynamic(GameAttributes::isSet("Steamworks On")));
    // The load calls back before it returns.
    ScriptSaving::loadGame(SLOT, std::make_shared<support::ScriptHandler>("StartUp.afterLoad", 1, self, &afterLoad, false));
}

void StartUp::showLogo(Script&, int) {
    support::SceneCamera::centre();
    Script::runLater(2000, rt::makeFunction("StartUp.toTitle", 1, &toTitle), nullptr);
}

}  // namespace scripts::front
