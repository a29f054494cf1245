#include "scripts/generated/Design_265_265_MusicBehavior.h"

#include "com/tessary/behavior/ScriptScenes.h"
#include "scripts/menus/Muting.h"
#include "scripts/support/ScriptHandler.h"

// A scene's music and mute keys: the saved settings go onto the channels
// when the scene starts, and "Mute" / "Mute2" flip them on their release
// (the on-screen toggles simulate exactly that release). The win switches
// this behaviour off, which stills both keys.

namespace scripts {

using support::ScriptHandler;

namespace {

bool releasedNow(const std::vector<rt::Dynamic>& args) {
    return args.size() >= 2 && args[1].toBool() && !com::tessary::behavior::ScriptScenes::isTransitioning();
}

}  // namespace

void Design_265_265_MusicBehavior::init() {
    menus::Muting::apply();
    addKeyStateListener("Mute", ScriptHandler::listener<&Design_265_265_MusicBehavior::mute>(*this, "MusicBehavior.mute", 3));
    addKeyStateListener("Mute2", ScriptHandler::listener<&Design_265_265_MusicBehavior::mute2>(*this, "MusicBehavior.mute2", 3));
}

rt::Dynamic Design_265_265_MusicBehavior::mute(std::vector<rt::Dynamic>& args) {
    if (releasedNow(args)) menus::Muting::toggleMusic();
    return rt::Dynamic();
}

rt::Dynamic Design_265_265_MusicBehavior::mute2(std::vector<rt::Dynamic>& args) {
    if (releasedNow(args)) menus::Muting::toggleSounds();
    return rt::Dynamic();
}

}  // namespace scripts
