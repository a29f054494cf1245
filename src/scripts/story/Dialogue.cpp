/*
 * Provides the shared opening, Continue and Skip behaviour that dialogue scenes call with their
 * own numbers. open() turns an Opening into a step chain, reusing one already made for the same
 * values, and starts it for the heroes found when the delay has passed. The frame is built at
 * once, without waiting for that delay.
 */
#include "scripts/story/Dialogue.h"

#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"

#include <map>
#include <tuple>

namespace scripts::story {

namespace {

using V = StoryVerbs;
using Hero = const Timeline::ActorPtr&;

// One chain per distinct opening, made once.
const Timeline::Chain& openingChain(const Dialogue::Opening& o) {
    static std::map<std::tuple<int, int, int, int, double, double, double>, Timeline::Chain> made;
    // Music and delay are not in the key because the steps don't use them. A new key yields an
    // empty chain, which the test below fills once.
    auto& chain = made[{o.stop, o.talk, o.panelAfter, o.panel, o.panelX, o.panelY, o.runSpeed}];
    if (!chain) {
        const double speed = o.runSpeed;
        const int panel = o.panel;
        const double x = o.panelX, y = o.panelY;
        chain = Timeline::chain({
            {0,
             [speed](Hero h) {
                 V::vel(h, speed, 0);
                 V::anim(h, "Run R");
             }},
            {o.stop,
             [](Hero h) {
                 V::vel(h, 0, 0);
                 V::anim(h, "Idle R");
             }},
            {o.talk, [](Hero h) { V::anim(h, "Talk"); }},
            {o.panelAfter, [panel, x, y](Hero) { V::create(panel, x, y); }},
        });
    }
    return chain;
}

}  // namespace

void Dialogue::open(const Opening& opening) {
    if (opening.music) V::loop(opening.music, 0);
    StoryFrame::prologue();
    // Made now, since opening may refer to a caller's temporary that is gone when the timer fires.
    const Timeline::Chain steps = openingChain(opening);
    Timeline::later(opening.delay, [steps] { Timeline::forEachHero([&steps](Hero h) { Timeline::start(steps, h); }); });
    StoryFrame::build(true);
}

void Dialogue::forHeroes(const Timeline::Chain& steps) {
    Timeline::forEachHero([&steps](Hero h) { Timeline::play(steps, h); });
}

void Dialogue::skipTo(int scene, double outSeconds, double inSeconds) {
    V::pause(0);
    V::switchTo(scene, outSeconds, inSeconds);
    Timeline::later(400, [] { V::loop(TREASURE_MUSIC, 0); });
}

}  // namespace scripts::story
