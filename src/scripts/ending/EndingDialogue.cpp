/*
 * Plays the scene as three timed chains joined by custom events: init starts the opening,
 * Continue1 the treasures and Continue2 the farewell, which ends by switching to the closing
 * scene. The opening and the treasures end without a switch, so the scene stays until the next
 * event. Skip asks for the same closing scene from outside the chains.
 */
#include "scripts/generated/SceneEvents_78.h"

#include "scripts/ending/EndingChain.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/GameAttributes.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

// The dialogue after the rain. Its skip button shows once the list holds
// 43 (not the ending's own mark, unlike the two scenes after it).

namespace scripts {

namespace {

using V = story::StoryVerbs;
using ending::EndingChain;
using story::StoryActors;
using story::Timeline;
using Bound = const Timeline::ActorPtr&;
using com::tessary::behavior::ScriptSound;

constexpr int SKIP_GATE = 43;
// Paired by index with the x list below: 764 appears at x 136. The loop in treasures() counts to
// three, so both lists need three entries.
constexpr int TREASURES[] = {632, 764, 880};
constexpr double TREASURE_X[] = {114, 136, 156};

// The zero-second fade hides the new actor first, so that the half-second fade has something to
// bring in.
void appear(int type, double x, double y) {
    if (auto a = V::create(type, x, y)) {
        V::fade(a, 0, 0);
        V::fade(a, 1, 0.5);
    }
}
// Recycling waits 500 ms, the length of the fade, which it would otherwise cut short.
void vanish(int type) {
    StoryActors::eachLive(type, [](Bound a) {
        V::fade(a, 0, 0.5);
        Timeline::later(500, [a] { com::tessary::behavior::ScriptActors::recycleActor(a); });
    });
}

const Timeline::Chain& opening() {
    // Built on first use and shared by later runs, so the steps capture nothing and take the hero
    // as argument. Each wait follows the step before: the jump comes at 3500 + 1700 = 5200 ms.
    static const Timeline::Chain steps = Timeline::chain({
        {3500, [](Bound h) { V::anim(h, "Blink L"); }},
        {1700,
         [](Bound h) {
             V::play(261, 1);
             V::vel(h, 0, -20);
             V::anim(h, "Jump L");
         }},
        {400, [](Bound h) { V::anim(h, "Fall L"); }},
        {300, [](Bound h) { V::anim(h, "Idle L"); }},
        {1000,
         [](Bound h) {
             V::anim(h, "Talk");
             V::create(1062, 80, 38);
         }},
    });
    return steps;
}

const Timeline::Chain& treasures() {
    static const Timeline::Chain steps = Timeline::chain({
        {1500,
         [](Bound) {
             V::play(496, 1);
             for (int i = 0; i < 3; ++i) appear(TREASURES[i], TREASURE_X[i], 100);
         }},
        {2500,
         [](Bound) {
             Timeline::forEachHero([](Bound h) {
                 V::anim(h, "Front");
                 Timeline::later(1400, [h] {
                     V::anim(h, "Talk");
                     V::create(1064, 80, 38);
                 });
             });
             for (int type : TREASURES) vanish(type);
         }},
    });
    return steps;
}

// The run to the left starts at 4800 ms and takes 3 seconds. The cover starts at 5800 and is full
// at 9800, as the sound on channel 0 fades out, so the switch at 11300 happens behind it.
const Timeline::Chain& farewell() {
    static const Timeline::Chain steps = Timeline::chain({
        {600, [](Bound h) { V::anim(h, "Wave"); }},
        {3000, [](Bound h) { V::anim(h, "Front"); }},
        {1200,
         [](Bound h) {
             V::anim(h, "Run L");
             V::move(h, -48, 112, 3);
         }},
        {1000,
         [](Bound) {
             if (auto cover = V::create(1020, 0, 0)) {
                 V::fade(cover, 0, 0);
                 V::fade(cover, 1, 4);
             }
             ScriptSound::fadeOutSoundOnChannel(0, 4);
         }},
        // Zero fades: the engine's plain transitions stand in.
        {5500, [](Bound) { V::switchTo(EndingChain::CLOSING, 0, 0); }},
    });
    return steps;
}

}  // namespace

void SceneEvents_78::init() {
    story::StoryFrame::prologue();
    story::StoryFrame::build(false);
    if (support::GameAttributes::hasCompleted(SKIP_GATE)) V::create(EndingChain::SKIP, 0, 0);
    V::loop(1061, 0);
    V::anim(EndingChain::placed(3), "Down L");
    Timeline::forEachHero([](Bound h) { Timeline::play(opening(), h); });
}

void SceneEvents_78::_customEvent_Continue1() {
    Timeline::forEachHero([](Bound h) {
        V::anim(h, "Front");
        // This pose comes 500 ms before the treasures' first step.
        Timeline::later(1000, [h] { V::anim(h, "Win"); });
        Timeline::play(treasures(), nullptr);
    });
}

void SceneEvents_78::_customEvent_Continue2() {
    // Finds nothing if the gate kept the button from being made. Otherwise the button is recycled
    // at 500 ms, before the farewell's first step at 600.
    StoryActors::eachLive(EndingChain::SKIP, [](Bound skip) {
        V::fade(skip, 0, 0.4);
        Timeline::later(500, [skip] { com::tessary::behavior::ScriptActors::recycleActor(skip); });
    });
    Timeline::forEachHero([](Bound h) {
        V::anim(h, "Front");
        Timeline::play(farewell(), h);
    });
}

void SceneEvents_78::_customEvent_Skip() {
    V::pause(0);
    for (int channel : {0, 1, 2}) ScriptSound::fadeOutSoundOnChannel(channel, 0.7);
    V::switchTo(EndingChain::CLOSING, 0.8, 0.5);
}

}  // namespace scripts
