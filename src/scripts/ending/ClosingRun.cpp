#include "scripts/generated/SceneEvents_79.h"

#include "scripts/ending/EndingChain.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/GameAttributes.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

// The long closing scene: one piece of music, the placed 1039s set
// drifting down, actor 2 taken away when it reaches region 0, then the
// finish. From the second ending on it can be skipped, past the finish.

namespace scripts {

namespace {

using V = story::StoryVerbs;
using ending::EndingChain;
using story::Timeline;

constexpr int MUSIC = 1066;
constexpr int DRIFTER = 1039;
constexpr int LEAVER = 2;
constexpr int GOAL_REGION = 0;

}  // namespace

void SceneEvents_79::init() {
    if (support::GameAttributes::hasCompleted(story::ProgressMark::ENDING_SEEN)) V::create(EndingChain::SKIP, 0, 0);
    V::play(MUSIC, 0);
    Timeline::later(3000, [] { story::StoryActors::eachLive(DRIFTER, [](const Timeline::ActorPtr& a) { a->setYVelocity(2.2); }); });
    Timeline::later(89000, [] { V::switchTo(EndingChain::FINISH, 3.0, 2.0); });
    addActorEntersRegionListener(com::tessary::behavior::ScriptActors::getRegion(GOAL_REGION),
                                 support::ScriptHandler::listener<&SceneEvents_79::entered>(*this, "ClosingRun.entered"));
}

rt::Dynamic SceneEvents_79::entered(std::vector<rt::Dynamic>& args) {
    auto entering = args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
    if (!entering) return rt::Dynamic();
    auto leaver = EndingChain::placed(LEAVER);
    if (leaver && entering.get() == leaver.get()) com::tessary::behavior::ScriptActors::recycleActor(leaver);
    return rt::Dynamic();
}

void SceneEvents_79::_customEvent_Skip() {
    com::tessary::behavior::ScriptSound::fadeOutSoundOnChannel(0, 0.9);
    V::switchTo(EndingChain::PAUSE, 1.0, 0.5);
}

}  // namespace scripts
