#include "scripts/ending/EndingChain.h"

#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/engine/SceneModel.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <set>
#include <string>

namespace scripts::ending {

using V = story::StoryVerbs;

void EndingChain::toTitle(com::tessary::behavior::Script&, int) {
    V::pause(0);
    // The music is on before the switch is asked for, so a switch the
    // engine refuses still leaves it playing.
    story::Timeline::later(1000, [] {
        V::loop(TITLE_MUSIC, 0);
        V::switchTo(TITLE, 0, 0.5);
    });
}

std::shared_ptr<com::tessary::models::Actor> EndingChain::placed(int actorID) {
    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(com::tessary::behavior::ScriptActors::getActor(actorID));
    // One trace per missing id and scene load.
    static std::weak_ptr<com::tessary::engine::SceneModel> tracedIn;
    static std::set<int> traced;
    auto scene = com::tessary::behavior::ScriptScenes::getScene();
    if (tracedIn.lock() != scene) {
        tracedIn = scene;
        traced.clear();
    }
    if (!actor && traced.insert(actorID).second)
        RT_TRACE("scripts.ending.EndingChain", "Scene " + std::to_string(com::tessary::behavior::ScriptScenes::getCurrentScene()) +
                                                   " has no actor " + std::to_string(actorID) + "; its part is left out");
    return actor;
}

}  // namespace scripts::ending
