/*
 * Asks a two-way question by keyboard and either returns to the options or erases the progress
 * first. init() sets up the cursor and the listeners. Left and right change only _SelectionNumber,
 * place() moves the cursor to match it on every draw, and confirm() branches on the same number,
 * so the number and not the cursor's position decides. _Transitioning remembers that an answer has
 * been given.
 */
#include "scripts/generated/SceneEvents_112.h"

#include "scripts/front/FrontActors.h"
#include "scripts/menus/MenuActions.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/SceneCamera.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/models/Actor.h"

// The erase-progress question: a cursor under "keep" (0, left) or "erase"
// (1, right), moved by "Left" and "Right"; "Enter" or "Space" confirms
// once, "Esc" goes back to the options. Erasing leaves only once the save
// has answered. A selection other than 0 or 1 moves and confirms nothing.

namespace scripts {

using support::ScriptHandler;

namespace {

constexpr int CURSOR = 1182;
constexpr int MOVE_SOUND = 1168;
constexpr double KEEP_X = 114;
constexpr double ERASE_X = 174;

// args[0] is the key's pressed flag, so the call for a release falls through. The list must hold
// at least one value, as its size is not checked.
bool pressedNow(const std::vector<rt::Dynamic>& args) { return args[0].toBool(); }
bool transitioning() { return com::tessary::behavior::ScriptScenes::isTransitioning(); }

}  // namespace

void SceneEvents_112::init() {
    support::SceneCamera::centre();
    // The cursor starts at the "keep" place; place() corrects x on the next draw if the selection
    // says otherwise, while y stays at 115.
    front::FrontActors::create(CURSOR, KEEP_X, 115, FRONT);
    addKeyStateListener("Esc", ScriptHandler::listener<&SceneEvents_112::cancel>(*this, "SceneEvents_112.cancel", 3));
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&SceneEvents_112::place>(*this, "SceneEvents_112.place", 4));
    addKeyStateListener("Left", ScriptHandler::listener<&SceneEvents_112::left>(*this, "SceneEvents_112.left", 3));
    addKeyStateListener("Right", ScriptHandler::listener<&SceneEvents_112::right>(*this, "SceneEvents_112.right", 3));
    // Enter and Space share one handler and so one guard: after either has confirmed, the other
    // does nothing.
    addKeyStateListener("Enter", ScriptHandler::listener<&SceneEvents_112::confirm>(*this, "SceneEvents_112.confirm", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&SceneEvents_112::confirm>(*this, "SceneEvents_112.confirm", 3));
}

rt::Dynamic SceneEvents_112::cancel(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || transitioning()) return {};
    menus::MenuActions::sound(menus::MenuActions::CLICK_SOUND, 2);
    menus::MenuActions::switchTo(menus::MenuActions::OPTIONS_SCENE, 0.5, 0.5);
    return {};
}

rt::Dynamic SceneEvents_112::place(std::vector<rt::Dynamic>&) {
    if (_SelectionNumber != 0 && _SelectionNumber != 1) return {};
    const double x = _SelectionNumber == 0 ? KEEP_X : ERASE_X;
    // The cursor is looked up by type on each draw rather than stored, so no pointer to it can go
    // stale.
    support::LiveActors::ofType(CURSOR, [x](const com::tessary::engine::SceneActorPtr& actor) {
        if (auto cursor = menus::MenuActions::asActor(actor)) cursor->setX(x);
    });
    return {};
}

rt::Dynamic SceneEvents_112::left(std::vector<rt::Dynamic>& args) {
    // Moving left counts only from 1; at 0 the key is ignored and makes no sound, so the selection
    // does not wrap round.
    if (!pressedNow(args) || _SelectionNumber != 1) return {};
    _SelectionNumber = 0;
    menus::MenuActions::sound(MOVE_SOUND, 1);
    return {};
}

rt::Dynamic SceneEvents_112::right(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || _SelectionNumber != 0) return {};
    _SelectionNumber = 1;
    menus::MenuActions::sound(MOVE_SOUND, 1);
    return {};
}

rt::Dynamic SceneEvents_112::confirm(std::vector<rt::Dynamic>& args) {
    // Both guards are needed: transitioning() covers a switch already running, _Transitioning the
    // wait between confirming the erase and the save's answer, when no switch has begun.
    if (!pressedNow(args) || transitioning() || _Transitioning) return {};
    if (_SelectionNumber == 0) {
        _Transitioning = true;
        menus::MenuActions::sound(menus::MenuActions::CLICK_SOUND, 2);
        menus::MenuActions::switchTo(menus::MenuActions::OPTIONS_SCENE, 0.5, 0.5);
    } else if (_SelectionNumber == 1) {
        _Transitioning = true;
        // The switch and the sound come later, from the save's callback in MenuActions, which is
        // why neither is started here.
        menus::MenuActions::eraseProgressThenLeave();
    }
    return {};
}

}  // namespace scripts
