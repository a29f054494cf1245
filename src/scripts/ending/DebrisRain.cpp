#include "scripts/generated/SceneEvents_77.h"

#include "scripts/ending/DebrisDrop.h"
#include "scripts/ending/EndingChain.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/ScriptHandler.h"

#include <memory>

// The place shakes and debris rains for a few seconds after the final
// boss; then the dialogue. "Ending" stops the rain, whose timer runs on
// until the scene is left.

namespace scripts {

namespace {

using V = story::StoryVerbs;
using story::Timeline;

constexpr int QUAKE = 1050;
constexpr int RAIN_EVERY = 500;

}  // namespace

void SceneEvents_77::init() {
    story::StoryFrame::prologue();
    V::pause(0);
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    const rt::FunctionPtr rain = support::ScriptHandler::timer<&SceneEvents_77::rain>(*this, "DebrisRain.rain");
    Timeline::play(Timeline::chain({
                       {1500,
                        [rain](const Timeline::ActorPtr&) {
                            V::play(QUAKE, 0);
                            V::shake(0.01, 6.0);
                            runPeriodically(RAIN_EVERY, rain, nullptr);
                        }},
                       {5000,
                        [weak](const Timeline::ActorPtr&) {
                            if (auto self = std::static_pointer_cast<SceneEvents_77>(weak.lock())) self->_Ending = true;
                        }},
                       {4000, [](const Timeline::ActorPtr&) { V::switchTo(ending::EndingChain::DIALOGUE, 0, 2.0); }},
                   }),
                   nullptr);
}

rt::Dynamic SceneEvents_77::rain(std::vector<rt::Dynamic>&) {
    if (!_Ending) ending::DebrisDrop::dropFour();
    return rt::Dynamic();
}

}  // namespace scripts
