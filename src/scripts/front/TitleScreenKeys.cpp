#include "scripts/generated/Design_661_661_TitleScreenKeyboardControls.h"

#include "scripts/front/CursorMenu.h"
#include "scripts/front/FrontActors.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "runtime/Array.h"

#include <vector>

// The title screen worked with the keyboard: "Up" and "Down" move a cursor
// round the four entries, "Enter" or "Space" takes the one under it, "Esc"
// goes to the last entry (quitting) or, already there, quits. The entries
// are actors the scene places; the menu only switches their animations and
// moves a cursor of its own, which it finds again by its type.

namespace scripts {

using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using front::CursorMenu;
using support::ScriptHandler;
using Self = Design_661_661_TitleScreenKeyboardControls;

namespace {

constexpr const char* WHO = "Title menu";

struct Entry {
    int label;  // actor type the scene places
    double x, y;  // the cursor's top-left corner beside it
};
constexpr Entry entries[] = {{1174, 119, 119}, {1176, 131, 133}, {1178, 131, 147}, {1180, 106, 161}};
constexpr int COUNT = 4;
constexpr int START = 0, OPTIONS = 1, THIRD = 2, QUIT = 3;

constexpr int STORY_SEEN = 0;  // the progress marker the opening story adds
constexpr int WORLD_SELECT = 20, STORY = 21, THIRD_SCREEN = 22, OPTIONS_SCREEN = 88;
constexpr int STORY_MUSIC = 607;
constexpr double STORY_MUSIC_DELAY = 1400;  // ms; the 1.5 s fade-out is still running then

bool transitioning() { return ScriptScenes::isTransitioning(); }

}  // namespace

void Self::init() {
    front::FrontActors::create(CursorMenu::CURSOR, 88, 115, FRONT);
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TitleScreenKeys.draw", 4));
    addKeyStateListener("Down", ScriptHandler::listener<&Self::down>(*this, "TitleScreenKeys.down", 3));
    addKeyStateListener("Up", ScriptHandler::listener<&Self::up>(*this, "TitleScreenKeys.up", 3));
    auto choose = ScriptHandler::listener<&Self::choose>(*this, "TitleScreenKeys.choose", 3);
    addKeyStateListener("Enter", choose);
    addKeyStateListener("Space", choose);
    addKeyStateListener("Esc", ScriptHandler::listener<&Self::escape>(*this, "TitleScreenKeys.escape", 3));
}

rt::Dynamic Self::draw(std::vector<rt::Dynamic>&) {
    const int at = CursorMenu::entry(_SelectNumber, COUNT);
    if (at >= 0) CursorMenu::place(CursorMenu::CURSOR, entries[at].x, entries[at].y);
    for (int i = 0; i < COUNT; ++i) CursorMenu::show(entries[i].label, i == at ? "2" : "1");
    return {};
}

void Self::move(int by) {
    if (transitioning() || !_CanMove) return;
    shoutToScene("_customEvent_Moved", rt::Array::make());
    CursorMenu::play(CursorMenu::MOVE_SOUND, 1);
    _SelectNumber = CursorMenu::step(_SelectNumber, COUNT, by);
}

rt::Dynamic Self::down(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::pressed(args)) move(+1);
    return {};
}

rt::Dynamic Self::up(std::vector<rt::Dynamic>& args) {
    if (CursorMenu::pressed(args)) move(-1);
    return {};
}

rt::Dynamic Self::choose(std::vector<rt::Dynamic>& args) {
    if (!CursorMenu::pressed(args)) return {};
    const int at = CursorMenu::entry(_SelectNumber, COUNT);
    if (at < 0 || !CursorMenu::latch(_Transitioning)) return {};
    switch (at) {
    case START:
        if (support::GameAttributes::hasCompleted(STORY_SEEN)) {
            if (!CursorMenu::canReach(WORLD_SELECT, _Transitioning, WHO)) break;
            CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
            CursorMenu::switchTo(WORLD_SELECT, 0.5, 0.5);
        } else {
            if (!CursorMenu::canReach(STORY, _Transitioning, WHO)) break;
            CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
            ScriptSound::fadeOutSoundOnChannel(0, 1.3);
            CursorMenu::switchTo(STORY, 1.5, 1.0);
            runLater(STORY_MUSIC_DELAY, ScriptHandler::timer<&Self::startStoryMusic>(*this, "TitleScreenKeys.startStoryMusic"), nullptr);
        }
        break;
    case OPTIONS:
    case THIRD: {
        const int target = at == OPTIONS ? OPTIONS_SCREEN : THIRD_SCREEN;
        if (!CursorMenu::canReach(target, _Transitioning, WHO)) break;
        CursorMenu::play(CursorMenu::CHOICE_SOUND, 2);
        CursorMenu::switchTo(target, 0.5, 0.5);
        break;
    }
    case QUIT:
        ScriptScenes::exitGame();
        break;
    }
    return {};
}

rt::Dynamic Self::startStoryMusic(std::vector<rt::Dynamic>&) {
    CursorMenu::loop(STORY_MUSIC, 0);
    return {};
}

rt::Dynamic Self::escape(std::vector<rt::Dynamic>& args) {
    if (!CursorMenu::pressed(args) || transitioning()) return {};
    if (_SelectNumber == QUIT) {
        ScriptScenes::exitGame();
        return {};
    }
    CursorMenu::play(CursorMenu::MOVE_SOUND, 1);
    _SelectNumber = QUIT;
    return {};
}

}  // namespace scripts
