#include "scripts/generated/Design_666_666_OptionsDesktopKeyboardControls.h"

#include "scripts/front/CursorMenu.h"
#include "scripts/front/FrontActors.h"
#include "scripts/menus/Muting.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"

#include <vector>

// The options screen worked with the keyboard: the arrows move a cursor
// round five entries (music, sounds, full screen, erasing the progress,
// back), "Enter" or "Space" acts on the one under it and "Esc" goes back
// from any entry. Going back saves every game attribute first, so the
// options survive a restart; the title follows once the save is done,
// whether it worked or not. "Transitioning" holds while a choice that
// changes or leaves the screen is under way.

namespace scripts {

using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using front::CursorMenu;
using support::ScriptHandler;
using Self = Design_666_666_OptionsDesktopKeyboardControls;

namespace {

constexpr const char* WHO = "Options menu";

constexpr int COUNT = 5;
constexpr int MUSIC = 0, SOUNDS = 1, FULL_SCREEN = 2, ERASE = 3, BACK_ENTRY = 4;
// The cursor beside entries 0 to 3 (top-left corner, scene pixels); the
// back entry's follows the screen's lower-left corner.
constexpr double ENTRY_X = 108;
constexpr double entryY[] = {65, 81, 97, 118};
constexpr double BACK_LEFT = 28, BACK_ABOVE_BOTTOM = 22;

constexpr int ERASE_SCREEN = 112, TITLE = 2;
constexpr double FULL_SCREEN_SETTLE = 200;  // ms before the entry takes a key again
constexpr const char* SLOT = "mySave";

bool transitioning() { return ScriptScenes::isTransitioning(); }

}  // namespace

void Self::init() {
    front::FrontActors::create(CursorMenu::CURSOR, 72, 66, FRONT);
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "OptionsKeys.draw", 4));
    auto forward = ScriptHandler::listener<&Self::forward>(*this, "OptionsKeys.forward", 3);
    auto backward = ScriptHandler::listener<&Self::backward>(*this, "OptionsKeys.backward", 3);
    auto choose = ScriptHandler::listener<&Self::choose>(*this, "OptionsKeys.choose", 3);
    addKeyStateListener("Right", forward);
    addKeyStateListener("Left", backward);
    addKeyStateListener("Down", forward);
    addKeyStateListener("Up", backward);
    addKeyStateListener("Enter", choose);
    addKeyStateListener("Space", choose);
    addKeyStateListener("Esc", ScriptHandler::listener<&Self::escape>(*this, "OptionsKeys.escape", 3));
    addKeyStateListener("0", ScriptHandler::listener<&Self::showPointer>(*this, "OptionsKeys.showPointer", 3));
}

rt::Dynamic Self::draw(std::vector<rt::Dynamic>&) {
    _BackX = ScriptCamera::getScreenX() + BACK_LEFT;
    _BackY = ScriptCamera::getScreenY() + ScriptCamera::getScreenHeight() - BACK_ABOVE_BOTTOM;
    const int at = CursorMenu::entry(_SelectNumber, COUNT);
    if (at == BACK_ENTRY) {
        CursorMenu::place(CursorMenu::CURSOR, _BackX, _BackY, "2");
    } else if (at >= 0) {
        CursorMenu::place(CursorMenu::CURSOR, ENTRY_X, entryY[at], "1");
    }
    return {};
}

// Moves are taken also while "Transitioning" holds: only a running scene
// switch stops them.
void Self::move(int by) {
    CursorMenu::play(CursorMenu::MOVE_SOUND, 1);
    _SelectNumber = CursorMenu::step(_SelectNumber, COUNT, by);
}

rt::Dynamic Self::forward(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::pressed(args) && !transitioning()) move(+1);
    return {};
}

rt::Dynamic Self::backward(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::pressed(args) && !transitioning()) move(-1);
    return {};
}

rt::Dynamic Self::choose(std::vector<rt::Dynamic>& args) {
    if (!CursorMenu::pressed(args) || transitioning()) return {};
    switch (CursorMenu::entry(_SelectNumber, COUNT)) {
    case MUSIC:
        _customEvent_mutem();
        CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
        break;
    case SOUNDS:
        // Muting first: the choice sound is then as silent as the rest.
        _customEvent_mutes();
        CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
        break;
    case FULL_SCREEN:
        if (_Transitioning) break;
        _Transitioning = true;
        if (auto engine = liveEngine()) ScriptSaving::setGameAttribute("Fullscreen", rt::Dynamic(!engine->isInFullScreen()));
        ScriptCamera::toggleFullScreen();
        CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
        runLater(FULL_SCREEN_SETTLE, ScriptHandler::timer<&Self::fullScreenSettled>(*this, "OptionsKeys.fullScreenSettled"), nullptr);
        break;
    case ERASE:
        if (_Transitioning) break;
        _Transitioning = true;
        if (!CursorMenu::canReach(ERASE_SCREEN, _Transitioning, WHO)) break;
        CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
        CursorMenu::switchTo(ERASE_SCREEN, 0.5, 0.5);
        break;
    case BACK_ENTRY:
        if (!_Transitioning) saveAndLeave();
        break;
    default:
        break;
    }
    return {};
}

rt::Dynamic Self::fullScreenSettled(std::vector<rt::Dynamic>&) {
    _Transitioning = false;
    return {};
}

rt::Dynamic Self::escape(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::pressed(args) && !transitioning() && !_Transitioning) saveAndLeave();
    return {};
}

void Self::saveAndLeave() {
    _Transitioning = true;
    ScriptSaving::saveGame(SLOT, ScriptHandler::timer<&Self::saved>(*this, "OptionsKeys.saved"));
}

// Whether the save worked or not: a failure is traced by the save itself,
// and the options stay in effect for this run.
rt::Dynamic Self::saved(std::vector<rt::Dynamic>&) {
    if (!CursorMenu::canReach(TITLE, _Transitioning, WHO)) return {};
    CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
    CursorMenu::switchTo(TITLE, 0.5, 0.5);
    return {};
}

rt::Dynamic Self::showPointer(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::released(args)) ScriptCamera::showCursor();
    return {};
}

void Self::_customEvent_mutem() {
    if (!transitioning()) menus::Muting::toggleMusic();
}

void Self::_customEvent_mutes() {
    if (!transitioning()) menus::Muting::toggleSounds();
}

}  // namespace scripts
