/*
 * Hangs a menu page's key handling on that page's script. Each method wraps a plain function in a
 * handler and registers it under a control name; the function then reads the press or release flag
 * from its arguments and toggles full screen or asks for a scene switch. The way back serves
 * scenes 2 and 20 only.
 */
#include "scripts/front/PageControls.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.front.PageControls";

rt::Dynamic toggleOnRelease(Script&, std::vector<rt::Dynamic>& args) {
    // args[1] is the release flag, so nothing toggles until the key is let go.
    if (args[1].toBool()) com::tessary::behavior::ScriptCamera::toggleFullScreen();
    return {};
}

template <int Target>
rt::Dynamic backOnPress(Script&, std::vector<rt::Dynamic>& args) {
    using com::tessary::behavior::ScriptScenes;
    using com::tessary::behavior::ScriptSound;
    if (!args[0].toBool() || ScriptScenes::isTransitioning()) return {};
    // The switch is asked for before the sound is looked up, so a missing sound costs only the
    // sound.
    FadeSwitch::to(Target, 0.4, 0.4);
    if (auto sound = ScriptSound::getSound(PageControls::BACK_SOUND)) {
        ScriptSound::playSoundOnChannel(sound, 1);
    } else {
        RT_TRACE(kClass, "No sound " + std::to_string(PageControls::BACK_SOUND) + " for going back; it is left out");
    }
    return {};
}

}  // namespace

void PageControls::listenForFullScreen(Script& self) {
    self.addKeyStateListener("Fullscreen", rt::Dynamic(std::make_shared<ScriptHandler>("PageControls.fullScreen", 3, self,
                                                                                      &toggleOnRelease, true)));
}

void PageControls::listenForBack(Script& self, int targetScene) {
    // A handler holds no state of its own, so each page's target is a
    // handler of its own.
    ScriptHandler::Body body = nullptr;
    // A new target needs a case here; another number, 7 for instance, is traced and registers no
    // listener.
    switch (targetScene) {
    case 2: body = &backOnPress<2>; break;
    case 20: body = &backOnPress<20>; break;
    default: RT_TRACE(kClass, "No way back to scene " + std::to_string(targetScene)); return;
    }
    self.addKeyStateListener("Esc", rt::Dynamic(std::make_shared<ScriptHandler>("PageControls.back", 3, self, body, true)));
}

}  // namespace scripts::front
