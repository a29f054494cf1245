/*
 * Drives the intro through two hero chains, opening() at the start and afterPanel() on Continue,
 * each a static list built on first use. The second chain ends by switching scene and marking the
 * intro as seen; Skip does the same two things directly, so both ways out leave the same progress
 * mark.
 */
#include "scripts/story/Intro.h"

#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

namespace scripts::story {

namespace {

using V = StoryVerbs;
using Hero = const Timeline::ActorPtr&;

const Timeline::Chain& opening() {
    static const Timeline::Chain steps = Timeline::chain({
        {0,
         [](Hero h) {
             V::vel(h, 7, 0);
             V::anim(h, "Run R");
         }},
        {2600,
         [](Hero h) {
             V::vel(h, 0, 0);
             V::anim(h, "Idle R");
         }},
        {1000, [](Hero h) { V::anim(h, "Talk"); }},
        {200, [](Hero) { V::create(Intro::PANEL, 80, 32); }},
    });
    return steps;
}

const Timeline::Chain& afterPanel() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000, [](Hero h) { V::anim(h, "Idle R"); }},
        {800,
         [](Hero h) {
             V::vel(h, 7, 0);
             V::anim(h, "Run R");
         }},
        {1100,
         [](Hero h) {
             V::vel(h, 0, 14);
             V::anim(h, "Shock R");
             V::pause(0);
             // The skip actors fade out over 0.5 s, well before the switch in the next step 1500
             // ms later.
             StoryActors::eachLive(StoryFrame::SKIP, [](const StoryActors::ActorPtr& skip) { V::fade(skip, 0, 0.5); });
         }},
        {1500,
         [](Hero) {
             V::switchTo(Intro::NEXT_SCENE, 0.8, 0.5);
             ProgressMark::markOnce(ProgressMark::INTRO_SEEN);
         }},
    });
    return steps;
}

}  // namespace

void Intro::start(com::tessary::behavior::Script&, int) {
    // No music of its own: whatever the title left on channel 0 goes on.
    StoryFrame::prologue();
    // The heroes are looked up when the timer fires, not now, so those live after 2000 ms are the
    // ones that run in.
    Timeline::later(2000, [] { Timeline::forEachHero([](Hero h) { Timeline::start(opening(), h); }); });
    StoryFrame::build(true);
}

void Intro::continue1(com::tessary::behavior::Script&, int) {
    Timeline::forEachHero([](Hero h) { Timeline::play(afterPanel(), h); });
}

void Intro::skip(com::tessary::behavior::Script&, int) {
    // Channel 0 may still carry the title's music, so it is paused before leaving.
    V::pause(0);
    V::switchTo(NEXT_SCENE, 0.5, 0.5);
    ProgressMark::markOnce(ProgressMark::INTRO_SEEN);
}

}  // namespace scripts::story
