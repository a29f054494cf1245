/*
 * Plays the scene from two chains: lookAbout() runs for each hero after Continue, and its last
 * step drops the stone and launches debris(). That second chain is bound to no actor and carries
 * the scene through the impact, the switch and the music change. Skip bypasses both and goes
 * straight to the same next scene.
 */
#include "scripts/story/GrassStory.h"

#include "scripts/story/Dialogue.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

namespace scripts::story {

namespace {

using V = StoryVerbs;
using Hero = const Timeline::ActorPtr&;

constexpr int STONE = 626;

// Bound to no actor: the heroes are read afresh when the debris flies.
const Timeline::Chain& debris() {
    static const Timeline::Chain steps = Timeline::chain({
        {800,
         [](Hero) {
             V::play(548, 2);
             V::shake(0.03, 1.0);
             V::create(549, 123, 131);
             V::create(549, 132, 134);
             V::create(549, 144, 133);
             V::create(476, 123, 131);
             V::create(476, 110, 134);
             V::create(476, 136, 133);
             Timeline::forEachHero([](Hero h) {
                 V::anim(h, "Shock L");
                 V::jolt(h);
             });
             // Stops the channel 0 sound before the new one is played there.
             V::pause(0);
             V::play(635, 0);
         }},
        {2500, [](Hero) { V::switchTo(GrassStory::NEXT_SCENE, 1.0, 0.5); }},
        {950, [](Hero) { V::loop(Dialogue::TREASURE_MUSIC, 0); }},
    });
    return steps;
}

// Each delay is the gap after the step before it: the repeated 500s make the hero look left and
// right in turn, half a second apart.
const Timeline::Chain& lookAbout() {
    static const Timeline::Chain steps = Timeline::chain({
        {1200, [](Hero h) { V::anim(h, "Idle R"); }},
        {800,
         [](Hero h) {
             V::vel(h, 7, 0);
             V::anim(h, "Run R");
         }},
        {1500,
         [](Hero h) {
             V::vel(h, 0, 14);
             V::anim(h, "Shock R");
             V::pause(0);
             V::play(548, 2);
             V::shake(0.01, 0.3);
         }},
        {1000,
         [](Hero h) {
             V::play(636, 0);
             V::anim(h, "Idle R2");
         }},
        {1000, [](Hero h) { V::anim(h, "Idle L2"); }},
        {500, [](Hero h) { V::anim(h, "Idle R2"); }},
        {500, [](Hero h) { V::anim(h, "Idle L2"); }},
        {500,
         [](Hero h) {
             V::play(514, 2);
             V::anim(h, "Idle R2");
         }},
        {500,
         [](Hero h) {
             V::anim(h, "Idle L2");
             StoryActors::eachLive(STONE, [](const StoryActors::ActorPtr& a) { V::move(a, 88, 48, 0.8); });
             // The stone's move takes 0.8 s and the first debris step waits 800 ms, so the impact
             // comes as the stone arrives. This step runs per hero, so debris() is started once
             // for each.
             Timeline::play(debris(), nullptr);
         }},
    });
    return steps;
}

}  // namespace

void GrassStory::start(com::tessary::behavior::Script&, int) {
    Dialogue::open({.music = 634, .delay = 500, .stop = 1700, .talk = 1400, .panelAfter = 300, .runSpeed = 7, .panel = 628, .panelX = 80, .panelY = 36});
}

void GrassStory::continue1(com::tessary::behavior::Script&, int) { Dialogue::forHeroes(lookAbout()); }

void GrassStory::skip(com::tessary::behavior::Script&, int) { Dialogue::skipTo(NEXT_SCENE, 0.5, 0.5); }

}  // namespace scripts::story
