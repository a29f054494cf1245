#include "scripts/generated/SceneEvents_87.h"

#include "scripts/ending/EndingChain.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Function.h"

// The closing scene: at its end the game is marked as finished and saved,
// and the chain goes on whether the save was written or not (the mark
// stays in the running game either way). Skip exists only once the mark
// was saved, so it neither marks nor saves.

namespace scripts {

namespace {

using V = story::StoryVerbs;
using ending::EndingChain;
using story::Timeline;
using Bound = const Timeline::ActorPtr&;

constexpr int MUSIC = 1144;
constexpr int CRASH = 548;
constexpr int CODA = 1145;
constexpr int COVER = 1020;
constexpr int WANDERER = 1;
constexpr const char* SAVE_SLOT = "mySave";

rt::Dynamic leaveAfterSave(std::vector<rt::Dynamic>&) {
    V::switchTo(EndingChain::PAUSE, 0.5, 0.5);
    return rt::Dynamic();
}

const Timeline::Chain& closing() {
    static const Timeline::Chain steps = Timeline::chain({
        {5500,
         [](Bound) {
             V::pause(0);
             V::play(CRASH, 0);
             V::shake(0.005, 0.4);
         }},
        {1400,
         [](Bound) {
             V::play(CODA, 0);
             Timeline::later(1000, [] { V::move(EndingChain::placed(WANDERER), 122, 10, 10); });
         }},
        {9000,
         [](Bound) {
             if (auto cover = V::create(COVER, 0, 0)) {
                 V::fade(cover, 0, 0);
                 V::fade(cover, 1, 2);
             }
         }},
        {5000,
         [](Bound) {
             story::ProgressMark::markOnce(story::ProgressMark::ENDING_SEEN);
             com::tessary::behavior::ScriptSaving::saveGame(SAVE_SLOT, rt::makeFunction("FinishScene.leaveAfterSave", 1, &leaveAfterSave));
         }},
    });
    return steps;
}

}  // namespace

void SceneEvents_87::init() {
    story::StoryFrame::prologue();
    story::StoryFrame::build(false);
    if (support::GameAttributes::hasCompleted(story::ProgressMark::ENDING_SEEN)) V::create(EndingChain::SKIP, 0, 0);
    V::play(MUSIC, 0);
    Timeline::play(closing(), nullptr);
}

void SceneEvents_87::_customEvent_Skip() {
    V::pause(0);
    V::switchTo(EndingChain::PAUSE, 0.5, 0.5);
}

}  // namespace scripts
