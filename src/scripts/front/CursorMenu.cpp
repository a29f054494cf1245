/*
 * Moves a menu's selection, finds the actors that show it and guards its scene switches, keeping
 * no state between calls. The selection and the latch belong to the caller. The latch goes by
 * reference because latch() sets it and canReach() clears it on a missing target, so a confirm
 * calls latch(), canReach() and then switchTo(), which tests nothing itself.
 */
#include "scripts/front/CursorMenu.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/support/LiveActors.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/GameModel.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

#include <functional>
#include <memory>
#include <string>

namespace scripts::front {

namespace {

constexpr const char* kClass = "scripts.front.CursorMenu";

using com::tessary::behavior::ScriptSound;

void eachOfType(int typeID, const std::function<void(com::tessary::models::Actor&)>& action) {
    support::LiveActors::ofType(typeID, [&](const com::tessary::engine::SceneActorPtr& actor) {
        // A live actor that is not a models::Actor fails the cast and is passed over.
        if (auto a = std::dynamic_pointer_cast<com::tessary::models::Actor>(actor)) action(*a);
    });
}

std::shared_ptr<com::tessary::models::Sound> sound(int soundID) {
    auto clip = ScriptSound::getSound(soundID);
    if (!clip) RT_TRACE(kClass, "No sound " + std::to_string(soundID) + " in the content; it is left out");
    return clip;
}

}  // namespace

int CursorMenu::entry(double selection, int count) {
    for (int i = 0; i < count; ++i) {
        // An int compared with a double matches whole values only: 2.0 gives 2, while 2.5 and NaN
        // fall through to -1.
        if (selection == i) return i;
    }
    return -1;
}

double CursorMenu::step(double selection, int count, int by) {
    const int at = entry(selection, count);
    if (at < 0) return selection;
    // C++ gives % the sign of its left side, so count is added before the second %: of 5 entries,
    // back from 0 is -1 % 5 = -1, then 4; forward from 4 is 0, then 5 % 5 = 0.
    return ((at + by) % count + count) % count;
}

void CursorMenu::place(int typeID, double x, double y, const char* animation) {
    eachOfType(typeID, [&](com::tessary::models::Actor& a) {
        if (animation) a.setAnimation(animation);
        a.setX(x);
        a.setY(y);
    });
}

void CursorMenu::show(int typeID, const char* animation) {
    eachOfType(typeID, [&](com::tessary::models::Actor& a) { a.setAnimation(animation); });
}

bool CursorMenu::latch(bool& transitioning) {
    if (transitioning || com::tessary::behavior::ScriptScenes::isTransitioning()) return false;
    transitioning = true;
    return true;
}

bool CursorMenu::canReach(int sceneID, bool& transitioning, const char* who) {
    auto model = com::tessary::models::GameModel::get();
    if (model && model->getScene(sceneID)) return true;
    RT_TRACE(kClass, std::string(who) + ": the game has no scene " + std::to_string(sceneID) + " to switch to; the menu stays");
    // Clears the caller's own flag, so the next key press can choose again.
    transitioning = false;
    return false;
}

void CursorMenu::switchTo(int sceneID, double outSeconds, double inSeconds) { FadeSwitch::to(sceneID, outSeconds, inSeconds); }

void CursorMenu::play(int soundID, int channel) {
    if (auto clip = sound(soundID)) ScriptSound::playSoundOnChannel(clip, channel);
}

void CursorMenu::loop(int soundID, int channel) {
    if (auto clip = sound(soundID)) ScriptSound::loopSoundOnChannel(clip, channel);
}

bool CursorMenu::pressed(const std::vector<rt::Dynamic>& args) { return !args.empty() && args[0].toBool(); }

bool CursorMenu::released(const std::vector<rt::Dynamic>& args) { return args.size() >= 2 && args[1].toBool(); }

}  // namespace scripts::front
