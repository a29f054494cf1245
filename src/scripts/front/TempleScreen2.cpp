/*
 * Runs a two-entry menu whose position is changed by the arrow handlers and turned into a cursor
 * place by the draw handler. The draw handler also corrects positions beyond the last entry, so
 * the arrows and the frame have to be read together. Confirming picks the scene from the position
 * and the progress list; on the way to the story it also fades the music and sets a timer for the
 * next track.
 */
#include "scripts/generated/Design_723_723_TempleScreen2Keyboard.h"

#include "scripts/front/MenuChoice.h"
#include "scripts/front/TempleMenu.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"

// The second temple screen's keyboard menu: back to the first page (0)
// and the Sand temple (1), which plays its story on the first visit (the
// progress list does not yet hold 1004) and leads to its level select
// afterwards. "Right" and "Up" may carry the position past 1; the next
// frame folds it back to 0.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using front::MenuChoice;
using front::TempleMenu;
using support::ScriptHandler;
using Self = Design_723_723_TempleScreen2Keyboard;
using Place = TempleMenu::Place;

constexpr const char* kClass = "scripts.Design_723_723_TempleScreen2Keyboard";

constexpr int BACK_TYPE = 565, TEMPLE_TYPE = 1230;
constexpr int BACK_SCENE = 20, SAND_SELECT = 96, SAND_STORY = 105;
constexpr int STORY_SEEN = 1004;
constexpr int STORY_MUSIC = 607;
// The fade takes 700 ms and the new track starts at 900 ms, which leaves 200 ms between them on
// the shared channel.
constexpr double STORY_MUSIC_DELAY_MS = 900, MUSIC_FADE_S = 0.7;

bool arrowAllowed(const std::vector<rt::Dynamic>& args) { return TempleMenu::pressedNow(args) && !ScriptScenes::isTransitioning(); }

void moved() { MenuChoice::play(MenuChoice::MOVE_SOUND, MenuChoice::MENU_CHANNEL); }

}  // namespace

void Self::init() {
    TempleMenu::createCursor();
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TempleScreen2.draw", 4));
    addKeyStateListener("Left", ScriptHandler::listener<&Self::left>(*this, "TempleScreen2.left", 3));
    addKeyStateListener("Right", ScriptHandler::listener<&Self::right>(*this, "TempleScreen2.right", 3));
    addKeyStateListener("Up", ScriptHandler::listener<&Self::up>(*this, "TempleScreen2.up", 3));
    addKeyStateListener("Down", ScriptHandler::listener<&Self::down>(*this, "TempleScreen2.down", 3));
    addKeyStateListener("Enter", ScriptHandler::listener<&Self::confirm>(*this, "TempleScreen2.enter", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&Self::confirm>(*this, "TempleScreen2.space", 3));
}

rt::Dynamic Self::draw(std::vector<rt::Dynamic>&) {
    if (_SelectNumber == 0 || _SelectNumber == 1) {
        if (_SelectNumber == 0) {
            TempleMenu::follow(BACK_TYPE, Place::Centre, _BackX, _BackY);
        } else {
            TempleMenu::follow(TEMPLE_TYPE, Place::OnScreen, _BackX, _BackY);
        }
        TempleMenu::moveCursors(_BackX, _BackY);
    }
    // The fold comes after the drawing, so the cursor stays put for this frame. Right on 1 gives
    // 2, this frame makes it 0, and the next one moves the cursor to the back entry.
    if (_SelectNumber > 1) _SelectNumber = 0;
    return rt::Dynamic();
}

rt::Dynamic Self::left(std::vector<rt::Dynamic>& args) {
    if (!arrowAllowed(args) || !(_SelectNumber >= 1)) return rt::Dynamic();
    moved();
    _SelectNumber -= 1;
    return rt::Dynamic();
}

rt::Dynamic Self::right(std::vector<rt::Dynamic>& args) {
    // The limit of 4 lies above the last entry, so Right on 1 passes and, with the fold in `draw`,
    // wraps to 0.
    if (!arrowAllowed(args) || !(_SelectNumber <= 4)) return rt::Dynamic();
    moved();
    _SelectNumber += 1;
    return rt::Dynamic();
}

rt::Dynamic Self::up(std::vector<rt::Dynamic>& args) {
    if (!arrowAllowed(args) || !(_SelectNumber <= 4)) return rt::Dynamic();
    moved();
    // From 0 this selects the temple; from 1 it gives 5, which the next draw folds to 0, so Up
    // alternates between the two entries.
    _SelectNumber = _SelectNumber <= 0 ? 1 : 5;
    return rt::Dynamic();
}

rt::Dynamic Self::down(std::vector<rt::Dynamic>& args) {
    // Down stops at 0 and does not wrap. From 2, before a draw has folded it, it returns to 1.
    if (!arrowAllowed(args) || !(_SelectNumber > 0)) return rt::Dynamic();
    moved();
    _SelectNumber -= 1;
    return rt::Dynamic();
}

rt::Dynamic Self::confirm(std::vector<rt::Dynamic>& args) {
    if (!TempleMenu::pressedNow(args) || ScriptScenes::isTransitioning() || _Transitioning) return rt::Dynamic();
    // Each path that starts no switch must release this latch again, or the menu would ignore
    // later presses.
    _Transitioning = true;
    if (_SelectNumber == 0) {
        if (!MenuChoice::sceneExists(BACK_SCENE, kClass)) {
            _Transitioning = false;
            return rt::Dynamic();
        }
        MenuChoice::play(MenuChoice::CHOICE_SOUND, MenuChoice::MENU_CHANNEL);
        MenuChoice::switchTo(BACK_SCENE, 0.4, 0.4);
    } else if (_SelectNumber == 1) {
        // Read once, so that the scene checked for existence and the branch taken below agree.
        const bool storySeen = MenuChoice::progressHolds(STORY_SEEN);
        const int target = storySeen ? SAND_SELECT : SAND_STORY;
        if (!MenuChoice::sceneExists(target, kClass)) {
            _Transitioning = false;
            return rt::Dynamic();
        }
        MenuChoice::play(MenuChoice::CHOICE_SOUND, MenuChoice::MENU_CHANNEL);
        if (storySeen) {
            MenuChoice::switchTo(SAND_SELECT, 0.4, 0.4);
        } else {
            MenuChoice::switchTo(SAND_STORY, 1.0, 1.0);
            ScriptSound::fadeOutSoundOnChannel(MenuChoice::MUSIC_CHANNEL, MUSIC_FADE_S);
            // The timer is set only on the story path; the level select leaves the music channel
            // as it is.
            runLater(STORY_MUSIC_DELAY_MS, ScriptHandler::timer<&Self::startStoryMusic>(*this, "TempleScreen2.startStoryMusic"), nullptr);
        }
    } else {
        // Reached when the press comes between an arrow that passed 1 and the draw that folds it.
        _Transitioning = false;
    }
    return rt::Dynamic();
}

rt::Dynamic Self::startStoryMusic(std::vector<rt::Dynamic>&) {
    // Loops on the channel that `confirm` faded out.
    MenuChoice::loop(STORY_MUSIC, MenuChoice::MUSIC_CHANNEL);
    return rt::Dynamic();
}

}  // namespace scripts
