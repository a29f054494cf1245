/*
 * Wraps engine calls in short verbs that tolerate missing things, so that story steps need no
 * checks of their own. Actor verbs return quietly on null, so the result of a failed lookup can be
 * passed straight in; loop() and play() first fetch the sound through sound() and do nothing
 * without it.
 */
#include "scripts/story/StoryVerbs.h"

#include "scripts/front/FadeSwitch.h"
#include "scripts/front/FrontActors.h"

#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"
#include "framework/tween/Linear.h"
#include "runtime/Trace.h"

#include <string>

namespace scripts::story {

namespace {

using com::tessary::behavior::ScriptSound;

constexpr const char* kClass = "scripts.story.StoryVerbs";

std::shared_ptr<com::tessary::models::Sound> sound(int id) {
    auto s = ScriptSound::getSound(id);
    if (!s) RT_TRACE(kClass, "No sound " + std::to_string(id) + " in the content; it is left out");
    return s;
}

}  // namespace

// Sets both axes, so a 0 stops that axis: vel(h, 7, 0) runs right at 70 pixels a second and clears
// any vertical speed.
void StoryVerbs::vel(const ActorPtr& a, double x, double y) {
    if (!a) return;
    a->setXVelocity(x);
    a->setYVelocity(y);
}

void StoryVerbs::anim(const ActorPtr& a, const std::string& animation) {
    if (a) a->setAnimation(animation);
}

StoryVerbs::ActorPtr StoryVerbs::create(int actorType, double x, double y, int layerOrder) {
    return front::FrontActors::create(actorType, x, y, layerOrder);
}

void StoryVerbs::loop(int id, int channel) {
    if (auto s = sound(id)) ScriptSound::loopSoundOnChannel(s, channel);
}

void StoryVerbs::play(int id, int channel) {
    if (auto s = sound(id)) ScriptSound::playSoundOnChannel(s, channel);
}

void StoryVerbs::pause(int channel) { ScriptSound::pauseSoundOnChannel(channel); }

void StoryVerbs::shake(double intensity, double seconds) { com::tessary::behavior::ScriptCamera::startShakingScreen(intensity, seconds); }

void StoryVerbs::move(const ActorPtr& a, double x, double y, double seconds) {
    if (a) a->moveTo(x, y, seconds, fw::Linear::easeNone());
}

// The time is in seconds, unlike the milliseconds of Timeline. StoryPanel passes 0 to hide a panel
// before fading it in.
void StoryVerbs::fade(const ActorPtr& a, double alpha, double seconds) {
    if (a) a->fadeTo(alpha, seconds, fw::Linear::easeNone());
}

void StoryVerbs::jolt(const ActorPtr& a) {
    if (a) a->applyImpulse(0, -30, 12);
}

void StoryVerbs::switchTo(int scene, double outSeconds, double inSeconds) { front::FadeSwitch::to(scene, outSeconds, inSeconds); }

}  // namespace scripts::story
