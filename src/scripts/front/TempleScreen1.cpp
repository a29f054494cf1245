/*
 * Keeps the chosen entry as a number that the arrow handlers change and the draw handler reads. On
 * each draw the number is looked up in the entry table and the cursor is moved beside that entry's
 * actor, so the arrows never touch the cursor themselves. Confirming looks up the same table for
 * the target scene and for the marker that unlocks it.
 */
#include "scripts/generated/Design_722_722_TempleScreen1Keyboard.h"

#include "scripts/front/MenuChoice.h"
#include "scripts/front/TempleMenu.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptScenes.h"

// The first temple screen's keyboard menu: back to the title (0), the
// temples of the first four worlds (1 to 4), the further page (5) and the
// time trials (6). A temple opens once the progress list holds the marker
// of what comes before it; a locked one swallows the press and lets the
// player choose again. The arrows do not wrap.

namespace scripts {

namespace {

using com::tessary::behavior::ScriptScenes;
using front::MenuChoice;
using front::TempleMenu;
using support::ScriptHandler;
using Self = Design_722_722_TempleScreen1Keyboard;
using Place = TempleMenu::Place;

constexpr const char* kClass = "scripts.Design_722_722_TempleScreen1Keyboard";

// need: -1 none; FIRST_TEMPLE the opening story (0) or an empty list.
constexpr int NONE = -1, FIRST_TEMPLE = -2;
struct Entry {
    int index;
    int type;
    Place place;
    int scene;
    int need;
};
// Entry 3, for example, follows the actor of type 571 and leads to scene 46 once the progress list
// holds 102. The indices must stay without gaps, because the arrows step by one.
constexpr Entry entries[] = {
    {0, 565, Place::Centre, 2, NONE},          {1, 567, Place::OnScreen, 23, FIRST_TEMPLE}, {2, 569, Place::OnScreen, 30, 101},
    {3, 571, Place::OnScreen, 46, 102},        {4, 573, Place::OnScreen, 62, 103},          {5, 1228, Place::Centre, 95, NONE},
    {6, 1134, Place::CentreOffset, 85, NONE},
};
constexpr int TIME_ENTRY = 6;

// The comparison is exact: a position between two entries, such as 1.5, finds none and gives null.
const Entry* entryAt(double position) {
    for (const Entry& e : entries)
        if (e.index == position) return &e;
    return nullptr;
}

bool open(const Entry& e) {
    if (e.need == NONE) return true;
    // A fresh game has an empty list and gets in; a list that holds 101 but not 0 does not.
    if (e.need == FIRST_TEMPLE) return MenuChoice::progressEmpty() || MenuChoice::progressHolds(0);
    return MenuChoice::progressHolds(e.need);
}

bool arrowAllowed(const std::vector<rt::Dynamic>& args) { return TempleMenu::pressedNow(args) && !ScriptScenes::isTransitioning(); }

void moved() { MenuChoice::play(MenuChoice::MOVE_SOUND, MenuChoice::MENU_CHANNEL); }

}  // namespace

void Self::init() {
    TempleMenu::createCursor();
    addWhenDrawingListener(nullptr, ScriptHandler::listener<&Self::draw>(*this, "TempleScreen1.draw", 4));
    addKeyStateListener("Left", ScriptHandler::listener<&Self::left>(*this, "TempleScreen1.left", 3));
    addKeyStateListener("Right", ScriptHandler::listener<&Self::right>(*this, "TempleScreen1.right", 3));
    addKeyStateListener("Up", ScriptHandler::listener<&Self::up>(*this, "TempleScreen1.up", 3));
    addKeyStateListener("Down", ScriptHandler::listener<&Self::down>(*this, "TempleScreen1.down", 3));
    addKeyStateListener("Enter", ScriptHandler::listener<&Self::confirm>(*this, "TempleScreen1.enter", 3));
    addKeyStateListener("Space", ScriptHandler::listener<&Self::confirm>(*this, "TempleScreen1.space", 3));
}

rt::Dynamic Self::draw(std::vector<rt::Dynamic>&) {
    const Entry* entry = entryAt(_SelectNumber);
    if (!entry) return rt::Dynamic();
    // The time trials entry has its own coordinate pair; the others share one. If the entry's
    // actor is not live, the cursor goes to whatever its pair last held.
    if (entry->index == TIME_ENTRY) {
        TempleMenu::follow(entry->type, entry->place, _TimeX, _TimeY);
        TempleMenu::moveCursors(_TimeX, _TimeY);
    } else {
        TempleMenu::follow(entry->type, entry->place, _BackX, _BackY);
        TempleMenu::moveCursors(_BackX, _BackY);
    }
    return rt::Dynamic();
}

rt::Dynamic Self::left(std::vector<rt::Dynamic>& args) {
    if (!arrowAllowed(args) || !(_SelectNumber >= 1)) return rt::Dynamic();
    moved();
    _SelectNumber -= 1;
    return rt::Dynamic();
}

rt::Dynamic Self::right(std::vector<rt::Dynamic>& args) {
    // The last step allowed is from 5 to 6, the highest index in the table.
    if (!arrowAllowed(args) || !(_SelectNumber <= 5)) return rt::Dynamic();
    moved();
    _SelectNumber += 1;
    return rt::Dynamic();
}

rt::Dynamic Self::up(std::vector<rt::Dynamic>& args) {
    if (!arrowAllowed(args) || !(_SelectNumber <= 5)) return rt::Dynamic();
    moved();
    // Up is not the reverse of Down: from 0 it goes to 1, but from anywhere between 1 and 5 it
    // jumps to 6, while Down from 6 goes to 5.
    _SelectNumber = _SelectNumber <= 0 ? 1 : 6;
    return rt::Dynamic();
}

rt::Dynamic Self::down(std::vector<rt::Dynamic>& args) {
    if (!arrowAllowed(args) || !(_SelectNumber > 0)) return rt::Dynamic();
    moved();
    _SelectNumber -= 1;
    return rt::Dynamic();
}

rt::Dynamic Self::confirm(std::vector<rt::Dynamic>& args) {
    if (!TempleMenu::pressedNow(args) || ScriptScenes::isTransitioning() || _Transitioning) return rt::Dynamic();
    // The latch is set before the checks and released if one of them fails, so a locked temple can
    // be followed by another choice. After a successful choice it stays set here, and a second
    // Enter or Space does nothing.
    _Transitioning = true;
    const Entry* entry = entryAt(_SelectNumber);
    if (!entry || !open(*entry) || !MenuChoice::sceneExists(entry->scene, kClass)) {
        _Transitioning = false;
        return rt::Dynamic();
    }
    MenuChoice::play(MenuChoice::CHOICE_SOUND, MenuChoice::MENU_CHANNEL);
    MenuChoice::switchTo(entry->scene, 0.4, 0.4);
    return rt::Dynamic();
}

}  // namespace scripts
