/*
 * Plays the scene in stages, one for each Continue, by handing static step chains to the timeline.
 * The first two stages run their hero steps per live hero, while the last runs unbound and looks
 * the heroes up itself. The second stage is driven by nested timers instead of one chain, because
 * it needs the scene object for the lava. Skip and the last stage both lead to NEXT_SCENE.
 */
#include "scripts/story/FireStory.h"

#include "scripts/story/Dialogue.h"
#include "scripts/story/Lava.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

#include "com/tessary/behavior/Script.h"

#include <memory>

namespace scripts::story {

namespace {

using V = StoryVerbs;
using Hero = const Timeline::ActorPtr&;

constexpr int CHARACTER = 886;
constexpr int DROP = 890;

// Built on the first call and shared by all heroes; the hero arrives as the step's argument, so no
// step may store one.
const Timeline::Chain& firstShock() {
    static const Timeline::Chain steps = Timeline::chain({
        {1200, [](Hero h) { V::anim(h, "Idle R"); }},
        {800,
         [](Hero h) {
             V::vel(h, 6, 0);
             V::anim(h, "Run R");
         }},
        {1500,
         [](Hero h) {
             V::vel(h, 0, 14);
             V::anim(h, "Shock R");
             // Channel 0 falls silent here and gets its new loop only in the next step; the crash
             // sound uses channel 2 and is unaffected.
             V::pause(0);
             V::play(548, 2);
             V::shake(0.01, 0.3);
         }},
        {1000,
         [](Hero h) {
             V::loop(636, 0);
             V::anim(h, "Idle R2");
         }},
        {600,
         [](Hero h) {
             V::anim(h, "Talk");
             V::create(884, 142, 60);
         }},
    });
    return steps;
}

// Started at once for every hero, 4400 ms after the lava step.
const Timeline::Chain& turnAndTalk() {
    static const Timeline::Chain steps = Timeline::chain({
        {0, [](Hero h) { V::anim(h, "Idle L2"); }},
        {1000,
         [](Hero h) {
             V::anim(h, "Talk");
             V::create(888, 108, 48);
         }},
    });
    return steps;
}

const Timeline::Chain& ending() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000,
         [](Hero) {
             V::loop(Dialogue::TREASURE_MUSIC, 0);
             V::play(548, 2);
             V::shake(0.01, 0.5);
             // This chain is played with a null actor, so the heroes have to be looked up here.
             Timeline::forEachHero([](Hero h) {
                 V::anim(h, "Shock L");
                 V::jolt(h);
             });
             StoryActors::eachLive(CHARACTER, [](const StoryActors::ActorPtr& a) { V::anim(a, "2"); });
         }},
        {2300, [](Hero) { V::switchTo(FireStory::NEXT_SCENE, 1.0, 0.5); }},
    });
    return steps;
}

}  // namespace

void FireStory::start(com::tessary::behavior::Script&, int) {
    Dialogue::open({.music = 634, .delay = 500, .stop = 1700, .talk = 1400, .panelAfter = 300, .runSpeed = 7, .panel = 882, .panelX = 80, .panelY = 40});
}

void FireStory::continue1(com::tessary::behavior::Script&, int) { Dialogue::forHeroes(firstShock()); }

void FireStory::continue2(com::tessary::behavior::Script& self, int) {
    // The one step that holds the scene: the lava reads and clears its flag.
    std::weak_ptr<rt::Object> held = self.weak_from_this();
    Timeline::later(500, [held] {
        // The cast needs no check of type, because the pointer was taken from a Script. If the
        // scene is gone, the whole stage is dropped, including the timer for the next chain.
        auto scene = std::static_pointer_cast<com::tessary::behavior::Script>(held.lock());
        if (!scene) return;
        V::play(635, 0);
        Timeline::forEachHero([](Hero h) { V::anim(h, "Shock L"); });
        StoryActors::eachLive(CHARACTER, [](const StoryActors::ActorPtr& a) { V::move(a, 48, 16, 2.6); });
        Lava::start(*scene, DROP);
        V::shake(0.008, 3.0);
        // Counted from the lava step: that step runs 500 ms after Continue and the lava stops at
        // 3500 ms, so the heroes turn at 4900 ms, 1400 ms after the last drops.
        Timeline::later(4400, [] { Timeline::forEachHero([](Hero h) { Timeline::start(turnAndTalk(), h); }); });
    });
}

// Played once with no actor, so the scene switch happens once however many heroes are live.
void FireStory::continue3(com::tessary::behavior::Script&, int) { Timeline::play(ending(), nullptr); }

void FireStory::skip(com::tessary::behavior::Script&, int) { Dialogue::skipTo(NEXT_SCENE, 0.5, 0.4); }

}  // namespace scripts::story
