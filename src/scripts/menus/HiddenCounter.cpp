/*
 * Counts mouse releases over an undrawn actor and, past a limit, fills or empties the list of
 * completed levels. start() places the actor in its corner and attaches the mouse listener, which
 * passes each release to released(). That counts in a field of the script and then calls unlock()
 * or lock(). Both change the shared list in place before saving, and the reload waits for the
 * save's callback.
 */
#include "scripts/menus/HiddenCounter.h"

#include "scripts/menus/MenuActions.h"
#include "scripts/menus/MenuButton.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/utils/Utils.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts::menus {

namespace {

using com::tessary::behavior::Script;

constexpr const char* kClass = "scripts.menus.HiddenCounter";
constexpr int ARMED = 5;
// Once the progress holds this level, unlocking adds only the secret treasures.
constexpr int UNLOCKED_MARK = 40;
constexpr int secretTreasures[] = {201, 202, 203, 204};
// The unlock entries in their order: the levels with each world's treasure
// after its tenth level, then the rest.
constexpr int unlockEntries[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 101, 11, 12, 13, 14, 15, 16,
                                 17, 18, 19, 20, 102, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 103, 31, 32,
                                 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
// Levels 0 to 50 make 51 entries and the treasures 101 to 103 three more, 54 in all; an entry
// dropped or doubled while editing stops the build.
static_assert(sizeof(unlockEntries) / sizeof(unlockEntries[0]) == 54);

rt::Dynamic reload(std::vector<rt::Dynamic>&) {
    using com::tessary::behavior::ScriptScenes;
    // The callback's arguments are not read, so the scene reloads whatever the save reports.
    ScriptScenes::reloadCurrentScene(nullptr, ScriptScenes::createCrossfadeTransition(0.2));
    return {};
}

void saveAndReload() {
    // The list must be changed before this call, since the save writes what it holds now. The
    // callback is a plain function and keeps nothing of the hot spot alive.
    com::tessary::behavior::ScriptSaving::saveGame(MenuActions::SAVE_SLOT, rt::makeFunction("HiddenCounter.reload", 1, &reload));
}

void unlock() {
    MenuActions::sound(525, 1);
    rt::ArrayPtr list = support::GameAttributes::levelsCompleted();
    // The mark is looked for before anything is added. Since 40 is itself among the unlock
    // entries, a later unlock takes this short branch until the list is emptied.
    if (com::tessary::utils::Utils::contains(list, rt::Dynamic(UNLOCKED_MARK))) {
        for (int entry : secretTreasures) list->push(rt::Dynamic(entry));
        // Nothing is saved or reloaded here, so the counter keeps its value and the next release
        // acts again.
        return;
    }
    for (int entry : unlockEntries) list->push(rt::Dynamic(entry));
    saveAndReload();
}

void lock() {
    MenuActions::sound(MenuActions::ERASED_SOUND, 1);
    support::GameAttributes::levelsCompleted()->clear();
    saveAndReload();
}

void released(Script& self, int classNumber) {
    const char* field = classNumber == HiddenCounter::UNLOCK ? "_UnlockCounter" : "_LockCounter";
    const double count = self.getFieldByName(field).toFloat();
    // The count is compared before it is raised: from 0, five releases store 1 to 5, and the sixth
    // finds 5 and acts. The field is not reset afterwards.
    if (count < ARMED) {
        self.setFieldByName(field, rt::Dynamic(count + 1));
        return;
    }
    if (classNumber == HiddenCounter::UNLOCK) {
        unlock();
    } else {
        lock();
    }
}

}  // namespace

void HiddenCounter::start(Script& self, int classNumber) {
    auto actor = MenuActions::ownActor(self);
    if (!actor || (classNumber != UNLOCK && classNumber != LOCK)) {
        RT_TRACE(kClass, "No hidden counter " + std::to_string(classNumber) + "; it does nothing");
        return;
    }
    using com::tessary::behavior::ScriptCamera;
    // Anchored first, so that the x and y set below are places on the screen and not in the scene.
    actor->anchorToScreen();
    actor->disableActorDrawing();
    // The right spot ends flush with the edge: a screen 480 wide and an actor 32 wide give x 448.
    actor->setX(classNumber == UNLOCK ? 0 : ScriptCamera::getScreenWidth() - actor->getWidth());
    actor->setY(0);
    // The closure holds its script weakly, so the listener does not keep it alive; once the script
    // is gone, the call does nothing.
    std::weak_ptr<rt::Object> script = self.weak_from_this();
    auto fn = rt::makeClosure("HiddenCounter.mouse", 2, [script, classNumber](std::vector<rt::Dynamic>& args) {
        auto object = script.lock();
        if (!object) return rt::Dynamic();
        auto& s = static_cast<Script&>(*object);
        // The emptiness check must stand before args[0]. Mouse states other than RELEASED are
        // dropped here and never counted.
        if (support::ScriptHandler::enabled(s) && !args.empty() && args[0].toInt() == MenuButton::RELEASED) released(s, classNumber);
        return rt::Dynamic();
    });
    self.addMouseOverActorListener(actor, rt::Dynamic(fn));
}

}  // namespace scripts::menus
