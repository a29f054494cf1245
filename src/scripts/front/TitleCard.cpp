/*
 * Plays a timed sequence in which each step schedules the next: `start` waits 1000 ms for the
 * card, the card waits 3500 ms for its fade-out, and the fade-out waits 1000 ms before leaving.
 * The switch is therefore asked for about 5500 ms after the start. A missing sound or actor does
 * not break the chain.
 */
#include "scripts/front/TitleCard.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/front/FrontActors.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/SceneCamera.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <string>
#include <vector>

namespace scripts::front {

namespace {

using com::tessary::behavior::Script;

constexpr const char* kClass = "scripts.front.TitleCard";

rt::Dynamic leave(std::vector<rt::Dynamic>&) {
    FadeSwitch::to(TitleCard::FIRST_LEVEL, 0, 0.8);
    return {};
}

rt::Dynamic fadeOut(std::vector<rt::Dynamic>&) {
    // Whatever was made last, which is the card unless something else was.
    if (auto last = com::tessary::behavior::ScriptActors::getLastCreatedActor()) {
        // The fade lasts as long as the timer below, so a change to one needs the same change to
        // the other.
        last->fadeTo(0, 1);
    } else {
        RT_TRACE(kClass, "No actor to fade out");
    }
    Script::runLater(1000, rt::makeFunction("TitleCard.leave", 1, &leave), nullptr);
    return {};
}

rt::Dynamic showCard(std::vector<rt::Dynamic>&) {
    using com::tessary::behavior::ScriptSound;
    if (auto music = ScriptSound::getSound(TitleCard::MUSIC)) {
        ScriptSound::loopSoundOnChannel(music, 0);
    } else {
        RT_TRACE(kClass, "No sound " + std::to_string(TitleCard::MUSIC) + " for the title card; it is left out");
    }
    if (auto card = FrontActors::create(TitleCard::CARD, 96, 50, Script::FRONT)) {
        // Hides the card at once, so that the next call fades it in from nothing.
        card->fadeTo(0, 0);
        card->fadeTo(1, 1);
    }
    // Counts from the start of the one-second fade-in, so the card stands in full for about 2500
    // ms.
    Script::runLater(3500, rt::makeFunction("TitleCard.fadeOut", 1, &fadeOut), nullptr);
    return {};
}

}  // namespace

// The counter drops on entry, before the card shows: 3 becomes 2 even if the sequence is cut
// short.
void TitleCard::start(Script&, int) {
    support::SceneCamera::centre();
    Script::runLater(1000, rt::makeFunction("TitleCard.showCard", 1, &showCard), nullptr);
    // Not saved here; the next save writes it.
    com::tessary::behavior::ScriptSaving::setGameAttribute("Ad Counter", rt::Dynamic(support::GameAttributes::number("Ad Counter") - 1));
}

}  // namespace scripts::front
