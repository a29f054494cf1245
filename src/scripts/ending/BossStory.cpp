/*
 * Plays a cutscene as chains of timed steps, cut into stages that each wait for a custom event.
 * Starting the scene plays the opening; the first continue event runs the shock and the wall break
 * on each hero, the next two animate the placed actors and drop pieces, and the fourth starts the
 * shower and leaves. Timers that touch the script hold it weakly, and flags on it decide whether a
 * skip is taken and whether the shower still sounds.
 */
#include "scripts/generated/SceneEvents_75.h"

#include "scripts/ending/DebrisDrop.h"
#include "scripts/ending/EndingChain.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

#include <functional>
#include <memory>

// The story before the final boss: the cover lifts, four panels in turn,
// the wall (1022) breaks into rubble and flying pieces, loose pieces fall,
// and a shower of debris runs until the fade to the boss. Skip is refused
// (and forgotten) while the hero is shocked and once the way out has begun.
// Actors 1 and 11 are looked up when each step runs.

namespace scripts {

namespace {

using V = story::StoryVerbs;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using ending::EndingChain;
using story::StoryActors;
using story::Timeline;
using Bound = const Timeline::ActorPtr&;
using Self = SceneEvents_75;
using Weak = std::weak_ptr<rt::Object>;

constexpr int BOSS = 76, COVER = 1020, WALL = 1022, RUBBLE = 549;
constexpr int IMPACT = 548, FIRST_MUSIC = 1014, BREAK_MUSIC = 1015, BOSS_MUSIC = 1038;
constexpr int KEEPER = 1, STONE = 11;
constexpr int SHOWER_EVERY = 500;  // milliseconds

struct At {
    double x, y;
};
constexpr At rubble[] = {{43, 33}, {56, 45}, {40, 63}, {57, 71}, {45, 84}, {52, 93}, {41, 102}, {52, 120}};

// x and y are where the piece is made; the other three go to applyImpulse as they stand. The first
// row makes 1028 at (43, 33) and pushes it by (40, -60) with 18, to the right and up.
struct Throw {
    int type;
    double x, y, dx, dy, m;
};
constexpr Throw throws[] = {{1028, 43, 33, 40, -60, 18}, {1030, 46, 45, 60, -60, 13}, {1046, 36, 63, 30, -60, 10},
                            {1028, 57, 71, 40, -60, 16}, {1048, 42, 84, 30, -60, 11}, {1028, 52, 93, 50, -30, 16},
                            {1030, 38, 102, 60, -60, 12}, {1048, 48, 120, 40, -80, 15}};

struct Drop {
    int type;
    double x, y, speed;
};
using Drops = Drop[5];
// The starts lie at different heights above y 0, so the pieces pass it one after another: 23 above
// at speed 13 takes under 2 units of time, 147 above at speed 12 about 12. The array type fixes
// five rows; a shorter list still compiles with the rest zeroed, and the loop would then ask for
// type 0.
constexpr Drops secondDrops = {{1030, 130, -89, 11}, {1028, 65, -23, 13}, {1046, 195, -52, 10}, {1028, 176, -84, 16}, {1030, 244, -147, 12}};
constexpr Drops thirdDrops = {{1030, 120, -29, 10}, {1028, 75, -83, 12}, {1048, 215, -12, 8}, {1028, 156, -74, 14}, {1046, 232, -17, 7}};
constexpr Drops lastDrops = {{1048, 130, -29, 12}, {1028, 65, -53, 15}, {1030, 195, -12, 10}, {1046, 176, -84, 12}, {1030, 262, -27, 10}};

void drop(const Drops& drops) {
    for (const Drop& d : drops) {
        if (auto piece = V::create(d.type, d.x, d.y)) {
            // Without gravity the piece keeps its row's speed instead of gaining on the way down.
            piece->setIgnoreGravity(true);
            piece->setYVelocity(d.speed);
        }
    }
}

void impact(double intensity, double seconds) {
    V::play(IMPACT, 2);
    V::shake(intensity, seconds);
}

Timeline::ActorPtr keeper() { return EndingChain::placed(KEEPER); }
Timeline::ActorPtr stone() { return EndingChain::placed(STONE); }

// The scene script while it lives; steps after it is gone do nothing to it.
void withSelf(const Weak& weak, const std::function<void(Self&)>& action) {
    // The cast is unchecked, so only a pointer made from this scene script may be passed in. The
    // locked pointer keeps the script alive until the action returns.
    if (auto self = std::static_pointer_cast<Self>(weak.lock())) action(*self);
}

void setCanSkip(const Weak& weak, bool on) {
    withSelf(weak, [on](Self& s) { s._CanSkip = on; });
}

// The break, on one hero: the hero thrown up and back, and per wall the
// rubble, the flying pieces, actor 11 lifted and the next panel.
void breakWall(Bound hero) {
    V::play(IMPACT, 2);
    Timeline::later(600, [] { V::loop(BREAK_MUSIC, 0); });
    V::anim(hero, "Shock L");
    if (hero) {
        hero->applyImpulse(0, -100, 18);
        hero->setXVelocity(10);
    }
    // The pointer is copied into the timer because the parameter is a reference, which may be gone
    // when the 700 ms are over.
    Timeline::later(700, [hero] { V::vel(hero, 0, 0); });
    // All that follows hangs on a live wall, even the timer that makes 1032: with none, the hero
    // is thrown but the next panel never comes.
    StoryActors::eachLive(WALL, [](Bound wall) {
        ScriptActors::recycleActor(wall);
        impact(0.02, 0.4);
        for (const At& at : rubble) V::create(RUBBLE, at.x, at.y);
        for (const Throw& t : throws) {
            if (auto piece = V::create(t.type, t.x, t.y)) piece->applyImpulse(t.dx, t.dy, t.m);
        }
        V::move(stone(), 28, -4, 3.5);
        Timeline::later(4500, [] {
            Timeline::forEachHero([](Bound h) {
                V::anim(h, "Idle L2");
                Timeline::later(500, [h] {
                    V::anim(h, "Talk");
                    V::create(1032, 80, 36);
                });
            });
        });
    });
}

Timeline::Chain opening() {
    // Static, so built once and kept for later calls. That works because no step captures
    // anything, and it lets the last step below name this chain without a capture.
    static const Timeline::Chain heroSteps = Timeline::chain({
        {200, [](Bound h) { V::anim(h, "Idle R"); }},
        {200, [](Bound h) { V::anim(h, "Front"); }},
        {500,
         [](Bound h) {
             V::anim(h, "Talk2");
             V::create(1024, 80, 36);
         }},
    });
    static const Timeline::Chain steps = Timeline::chain({
        {2000,
         [](Bound) {
             StoryActors::eachLive(COVER, [](Bound cover) { V::fade(cover, 0, 1); });
             story::StoryFrame::build(true);
             V::loop(FIRST_MUSIC, 0);
         }},
        {3500,
         [](Bound) {
             Timeline::forEachHero([](Bound h) {
                 V::anim(h, "Idle R");
                 Timeline::play(heroSteps, h);
             });
         }},
    });
    return steps;
}

// Built anew on each call, unlike the static chains, since two steps carry the weak pointer of the
// running script; a kept chain would hold an earlier one's.
Timeline::Chain shock(const Weak& weak) {
    auto idle = [](const char* animation) { return [animation](Bound h) { V::anim(h, animation); }; };
    return Timeline::chain({
        {0,
         [weak](Bound h) {
             setCanSkip(weak, false);
             V::anim(h, "Shock R");
             V::jolt(h);
             impact(0.008, 0.2);
             ScriptSound::fadeOutSoundOnChannel(0, 3);
         }},
        {1000, idle("Idle R2")},
        {1000, idle("Idle L2")},
        {500, idle("Idle R2")},
        {500,
         [weak](Bound h) {
             // Skip, closed by the first step, opens again here and stays open through the break
             // until the way out closes it.
             setCanSkip(weak, true);
             V::anim(h, "Idle L2");
             impact(0.01, 0.3);
         }},
        {500, idle("Idle R2")},
        {500, idle("Idle L2")},
        {500,
         [](Bound h) {
             V::anim(h, "Idle R2");
             impact(0.02, 0.4);
         }},
        {500, idle("Idle L2")},
        {1000, breakWall},
    });
}

void keeperShocked() {
    auto k = keeper();
    V::anim(k, "Shock L");
    V::jolt(k);
}

}  // namespace

void Self::init() {
    story::StoryFrame::prologue();
    V::pause(0);
    V::create(COVER, 0, 0);
    Timeline::forEachHero([](Bound h) { V::anim(h, "Back2"); });
    Timeline::play(opening(), nullptr);
}

void Self::_customEvent_Continue1() {
    const Weak weak = weak_from_this();
    // The chain is built once, when the 2000 ms are over, and started on each hero. With no hero,
    // neither the shock nor the wall break happens.
    Timeline::later(2000, [weak] { Timeline::forEachHero([chain = shock(weak)](Bound h) { Timeline::start(chain, h); }); });
}

void Self::_customEvent_Continue2() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000, [](Bound) { V::anim(stone(), "3"); }},
        {1200,
         [](Bound) {
             impact(0.01, 0.3);
             keeperShocked();
             drop(secondDrops);
         }},
        {2000, [](Bound) { V::anim(keeper(), "Idle L2"); }},
        {500,
         [](Bound) {
             V::anim(keeper(), "Talk");
             V::create(1034, 171, 68);
         }},
    });
    Timeline::play(steps, nullptr);
}

void Self::_customEvent_Continue3() {
    static const Timeline::Chain steps = Timeline::chain({
        {800,
         [](Bound) {
             impact(0.008, 0.3);
             keeperShocked();
             drop(thirdDrops);
         }},
        {1000,
         [](Bound) {
             auto s = stone();
             V::anim(s, "2");
             V::anim(s, "4");
         }},
        {800,
         [](Bound) {
             impact(0.01, 0.4);
             drop(lastDrops);
         }},
        {1000,
         [](Bound) {
             V::anim(keeper(), "Talk");
             V::create(1036, 80, 36);
         }},
    });
    V::anim(stone(), "4");
    Timeline::play(steps, nullptr);
}

void Self::_customEvent_Continue4() {
    _Ending = true;
    V::anim(stone(), "5");
    runPeriodically(SHOWER_EVERY, support::ScriptHandler::timer<&Self::shower>(*this, "BossStory.shower"), nullptr);
    Timeline::later(500, keeperShocked);
    const Weak weak = weak_from_this();
    Timeline::later(3000, [weak] {
        setCanSkip(weak, false);
        StoryActors::eachLive(EndingChain::SKIP, [](Bound skip) { V::fade(skip, 0, 0.5); });
        V::switchTo(BOSS, 2.0, 0.8);
        for (int channel : {0, 1, 2}) ScriptSound::fadeOutSoundOnChannel(channel, 1.8);
        // Set 4800 ms after the event (3000 + 1800), 100 ms before channel 2 is paused, so that no
        // later shower puts the impact sound back on it. With a shower every 500 ms, the one at
        // 4500 still sounds and the one at 5000 only shakes and drops debris.
        Timeline::later(1800, [weak] { withSelf(weak, [](Self& s) { s._Ending2 = true; }); });
        Timeline::later(1900, [] {
            V::loop(BOSS_MUSIC, 0);
            V::pause(1);
            V::pause(2);
        });
    });
}

rt::Dynamic Self::shower(std::vector<rt::Dynamic>&) {
    if (!_Ending2) V::play(IMPACT, 2);
    V::shake(0.02, 0.4);
    ending::DebrisDrop::dropFour();
    return rt::Dynamic();
}

void Self::_customEvent_Skip() {
    if (!_CanSkip) return;
    V::pause(0);
    V::switchTo(BOSS, 0.5, 0.8);
    // The music starts 100 ms short of the 0.5 s given to the switch, just as 1900 ms goes with
    // 2.0 s on the normal way out; change delay and switch time together.
    Timeline::later(400, [] { V::loop(BOSS_MUSIC, 0); });
}

}  // namespace scripts
