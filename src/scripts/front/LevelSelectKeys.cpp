/*
 * Turns key events into moves and choices on one world's tables, with _SelectNumber as the state
 * the handlers share. init() finds the tables by class name and registers listeners only if it
 * succeeds, so the handlers use member_ without a null test. An arrow just writes the new index;
 * the next draw() clamps it and brings the cursor there. Confirm and escape set _Transitioning
 * before they test their target and clear it again only on a refusal. A choice with music leaves
 * its id in music_ for the timer that runs startMusic().
 */
#include "scripts/generated/LevelSelectKeys.h"

#include "scripts/front/FrontActors.h"
#include "scripts/front/MenuChoice.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"

#include <string>

// A world's level select: a cursor over the world's grid, moved by the
// arrows, "Enter" or "Space" to choose the entry under it, "Esc" to leave.
// Every world runs these handlers over its own tables
// (front/LevelSelectTables). Each accepted choice raises "Death Counter"
// by 11, whatever the entry; a locked entry or one the game has no scene
// for releases the latch so the menu stays usable.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptCamera;
using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptScenes;
using com::tessary::behavior::ScriptSound;
using front::LevelSelectTables;
using front::MenuChoice;
using support::ScriptHandler;
using Kind = LevelSelectTables::Kind;

constexpr const char* kClass = "scripts.LevelSelectKeys";
constexpr int CURSOR = 1166;
constexpr double CURSOR_START_X = 64, CURSOR_START_Y = 80;
// Back sits this far right of the view's left edge and above its bottom.
constexpr double BACK_LEFT = 28, BACK_ABOVE_BOTTOM = 22;
constexpr int DEATH_COUNTER_STEP = 11;
// Timed against the 1.0 s fade-out of a level choice: the old music is silent after 0.8 s and the
// new loop starts at 0.9 s, on the same channel and still inside the fade.
constexpr double MUSIC_DELAY_MS = 900;
constexpr double MUSIC_FADE_S = 0.8;

enum Direction { RIGHT, LEFT, UP, DOWN };

bool pressedNow(const std::vector<rt::Dynamic>& args) { return !args.empty() && args[0].toBool(); }

}  // namespace

void LevelSelectKeys::init() {
    const rt::ClassInfo* cls = getClass();
    member_ = cls ? LevelSelectTables::forClass(cls->fullName) : nullptr;
    if (!member_) {
        RT_TRACE(kClass, "No level select for the class " + (cls ? cls->fullName : std::string("(none)")));
        // Without tables there is no cursor and no listener, so the screen ignores the keys
        // instead of reading a null member_.
        return;
    }
    front::FrontActors::create(CURSOR, CURSOR_START_X, CURSOR_START_Y, FRONT);
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&LevelSelectKeys::draw>(*this, "LevelSelectKeys.draw", 4));
    addKeyStateListener("Right", ScriptHandler::listener<&LevelSelectKeys::right>(*this, "LevelSelectKeys.right", 3));
    addKeyStateListener("Down", ScriptHandler::listener<&LevelSelectKeys::down>(*this, "LevelSelectKeys.down", 3));
    addKeyStateListener("Left", ScriptHandler::listener<&LevelSelectKeys::left>(*this, "LevelSelectKeys.left", 3));
    addKeyStateListener("Up", ScriptHandler::listener<&LevelSelectKeys::up>(*this, "LevelSelectKeys.up", 3));
    addKeyStateListener("Enter", ScriptHandler::listener<&LevelSelectKeys::confirm>(*this, "LevelSelectKeys.enter", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&LevelSelectKeys::confirm>(*this, "LevelSelectKeys.space", 3));
    addKeyStateListener("Esc", ScriptHandler::listener<&LevelSelectKeys::escape>(*this, "LevelSelectKeys.escape", 3));
}

rt::Dynamic LevelSelectKeys::draw(std::vector<rt::Dynamic>&) {
    // Worked out again each frame so that Back follows the camera: a view at (0, 0) with height
    // 200 puts it at (28, 178).
    _BackX = ScriptCamera::getScreenX() + BACK_LEFT;
    _BackY = ScriptCamera::getScreenY() + ScriptCamera::getScreenHeight() - BACK_ABOVE_BOTTOM;
    // The arrows may leave an index outside the range, and this brings it back: with lowest 0, a
    // -1 becomes 0 before the entry is looked up.
    if (_SelectNumber <= member_->lowest - 1) _SelectNumber = member_->lowest;
    if (_SelectNumber >= member_->highest + 1) _SelectNumber = member_->highest;
    const LevelSelectTables::Entry* entry = LevelSelectTables::entry(*member_, _SelectNumber);
    // An index inside the range may still name no entry, such as 13 in Sand, whose entries end at
    // 12; the cursor then keeps its last place.
    if (!entry) return rt::Dynamic();
    const bool back = entry->kind == Kind::Back;
    const double x = back ? _BackX : entry->x;
    const double y = back ? _BackY : entry->y;
    support::LiveActors::ofType(CURSOR, [&](const com::tessary::engine::SceneActorPtr& a) {
        auto cursor = std::dynamic_pointer_cast<com::tessary::models::Actor>(a);
        if (!cursor) return;
        cursor->setX(x, true, true);
        cursor->setY(y, true, true);
        cursor->setAnimation(back ? "2" : "1");
    });
    return rt::Dynamic();
}

void LevelSelectKeys::arrow(const std::vector<rt::Dynamic>& args, int direction) {
    if (!pressedNow(args) || ScriptScenes::isTransitioning()) return;
    // Sounds before the move is looked up, so a press that leads nowhere is heard too. Only a
    // running scene switch blocks the arrows, not _Transitioning.
    MenuChoice::play(MenuChoice::MOVE_SOUND, MenuChoice::MENU_CHANNEL);
    const LevelSelectTables::Move* move = LevelSelectTables::move(*member_, _SelectNumber);
    // In the worlds whose lowest is 0 there is no row for -1, so a second press before the next
    // draw() has clamped the index changes nothing.
    if (!move) return;
    const int to = direction == RIGHT ? move->right : direction == LEFT ? move->left : direction == UP ? move->up : move->down;
    if (to != LevelSelectTables::STAYS) _SelectNumber = to;
}

rt::Dynamic LevelSelectKeys::right(std::vector<rt::Dynamic>& args) {
    arrow(args, RIGHT);
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::down(std::vector<rt::Dynamic>& args) {
    arrow(args, DOWN);
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::left(std::vector<rt::Dynamic>& args) {
    arrow(args, LEFT);
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::up(std::vector<rt::Dynamic>& args) {
    arrow(args, UP);
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::confirm(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || ScriptScenes::isTransitioning() || _Transitioning) return rt::Dynamic();
    _Transitioning = true;
    // Added before the entry is tested, so a refused choice has counted as well: from 0, a press
    // on a locked entry stores 11 and the next one 22.
    ScriptSaving::setGameAttribute("Death Counter", rt::Dynamic(MenuChoice::deathCounter() + DEATH_COUNTER_STEP));
    const LevelSelectTables::Entry* entry = LevelSelectTables::entry(*member_, _SelectNumber);
    // A negative need is open without reading the progress. Grass's second level has need 1, so it
    // opens once the completed list holds 1.
    const bool open = entry && (entry->need < 0 || MenuChoice::progressHolds(entry->need));
    // The order matters: open is false for a null entry, so entry->scene is read only when there
    // is one, and a locked entry causes no trace about its scene.
    if (!open || !MenuChoice::sceneExists(entry->scene, kClass)) {
        _Transitioning = false;
        return rt::Dynamic();
    }
    MenuChoice::play(MenuChoice::CHOICE_SOUND, MenuChoice::MENU_CHANNEL);
    switch (entry->kind) {
    case Kind::Results: MenuChoice::switchTo(entry->scene, 0.4, 0.4); break;
    case Kind::Back: MenuChoice::switchTo(entry->scene, 0.5, 0.5); break;
    case Kind::Intro:
    case Kind::Level:
    case Kind::WorldEnd:
    case Kind::Secret:
        ScriptSound::fadeOutSoundOnChannel(MenuChoice::MUSIC_CHANNEL, MUSIC_FADE_S);
        MenuChoice::switchTo(entry->scene, 1.0, 0.5);
        if (entry->music >= 0) {
            // Kept in a member because the timer's callback gets no sound id. World-end entries
            // carry -1 and skip this, so their old music fades with no loop to follow.
            music_ = entry->music;
            runLater(MUSIC_DELAY_MS, ScriptHandler::timer<&LevelSelectKeys::startMusic>(*this, "LevelSelectKeys.startMusic"), nullptr);
        }
        break;
    }
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::escape(std::vector<rt::Dynamic>& args) {
    if (!pressedNow(args) || ScriptScenes::isTransitioning() || _Transitioning) return rt::Dynamic();
    _Transitioning = true;
    // Leads to the member's own back scene whatever entry the cursor is on: 95 for Sand, 20 for
    // the other four.
    if (!MenuChoice::sceneExists(member_->backScene, kClass)) {
        _Transitioning = false;
        return rt::Dynamic();
    }
    MenuChoice::play(MenuChoice::BACK_SOUND, MenuChoice::MENU_CHANNEL);
    MenuChoice::switchTo(member_->backScene, 0.4, 0.4);
    return rt::Dynamic();
}

rt::Dynamic LevelSelectKeys::startMusic(std::vector<rt::Dynamic>&) {
    MenuChoice::loop(music_, MenuChoice::MUSIC_CHANNEL);
    return rt::Dynamic();
}

}  // namespace scripts
