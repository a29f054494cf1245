/*
 * Plays a cutscene as two timer chains with a text panel between them. start() queues the hero's
 * walk-in, whose last step creates panel 1282; a press on that panel shouts Continue1, and
 * continue1() plays the second chain, which ends in shock(). From there parallel timers throw off
 * the actors of type 1280, make the hero jump, and after 3000 ms leave for the next scene and set
 * the marker. skip() leaves for the same scene without the marker.
 */
#include "scripts/story/SandIntro.h"

#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

#include "com/tessary/models/Actor.h"
#include "framework/tween/Quad.h"

namespace scripts::story {

namespace {

using V = StoryVerbs;
using Hero = const Timeline::ActorPtr&;

constexpr int THROWN = 1280;
constexpr int DUST = 476;

// Counted from the walk-in, the hero stops at 2600 ms, talks at 3600 and gets the panel at 3800.
// start() waits 2000 ms before that, so the panel comes 5800 ms after it.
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
        {200, [](Hero) { V::create(1282, 80, 32); }},
    });
    return steps;
}

// Bound to the thrown actor.
const Timeline::Chain& thrownOff() {
    static const Timeline::Chain steps = Timeline::chain({
        {0, [](Hero a) { V::anim(a, "2"); }},
        {800,
         [](Hero a) {
             // The move begins 800 ms after the shock and lasts 1.2 seconds, so it is over at 2000
             // ms, before the switch at 3000.
             if (a) a->moveTo(175, 194, 1.2, fw::Quad::easeOut());
         }},
    });
    return steps;
}

const Timeline::Chain& jump() {
    static const Timeline::Chain steps = Timeline::chain({
        {0,
         [](Hero h) {
             V::anim(h, "Jump R");
             if (h) h->applyImpulse(0, -100, 26);
         }},
        {300,
         [](Hero h) {
             V::anim(h, "Fall R");
             V::play(261, 1);
         }},
    });
    return steps;
}

// Last step of afterPanel(), 1000 + 800 + 1100 = 2900 ms after continue1(). It runs once for each
// live hero; with no hero there is no shock and so no switch.
void shock(Hero h) {
    V::vel(h, 0, 14);
    V::anim(h, "Shock R");
    V::pause(0);
    // Faded, not recycled: Esc still reaches it.
    StoryActors::eachLive(StoryFrame::SKIP, [](const StoryActors::ActorPtr& skip) { V::fade(skip, 0, 0.2); });
    StoryActors::eachLive(THROWN, [](const StoryActors::ActorPtr& a) { Timeline::play(thrownOff(), a); });
    // The heroes are looked up when the timer fires. Timeline::start gives the jump at once, so
    // the fall follows at 800 + 300 = 1100 ms.
    Timeline::later(800, [] { Timeline::forEachHero([](Hero hero) { Timeline::start(jump(), hero); }); });
    V::play(548, 1);
    V::shake(0.01, 0.4);
    for (double x : {173.0, 237.0})
        if (auto dust = V::create(DUST, x, 140)) dust->setYVelocity(-3);
    Timeline::later(3000, [] {
        // The mark comes also when the switch meets a running Skip fade.
        V::switchTo(SandIntro::NEXT_SCENE, 1.0, 0.5);
        ProgressMark::markOnce(ProgressMark::SAND_INTRO_PLAYED);
    });
}

const Timeline::Chain& afterPanel() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000, [](Hero h) { V::anim(h, "Idle R"); }},
        {800,
         [](Hero h) {
             V::vel(h, 7, 0);
             V::anim(h, "Run R");
         }},
        {1100, shock},
    });
    return steps;
}

}  // namespace

void SandIntro::start(com::tessary::behavior::Script&, int) {
    // No music of its own: the temple's goes on until the shock.
    StoryFrame::prologue();
    Timeline::later(2000, [] { Timeline::forEachHero([](Hero h) { Timeline::start(opening(), h); }); });
    StoryFrame::build(true);
}

void SandIntro::continue1(com::tessary::behavior::Script&, int) {
    Timeline::forEachHero([](Hero h) { Timeline::play(afterPanel(), h); });
}

void SandIntro::skip(com::tessary::behavior::Script&, int) {
    V::pause(0);
    V::switchTo(NEXT_SCENE, 0.5, 0.5);
}

}  // namespace scripts::story
