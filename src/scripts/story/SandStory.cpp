/*
 * Plays a cutscene whose parts are begun by a panel or by the chain before them. Dialogue::open is
 * given panel 1299, whose press shouts Continue1; firstShock() then runs and its last step shouts
 * Continue2. That starts the lava and later turnAndTalk(), which creates panel 1295, and its press
 * shouts Continue3 for the ending. The chains are static and shared, so their steps take the hero
 * as an argument and capture nothing; only continue2() needs the scene itself.
 */
#include "scripts/story/SandStory.h"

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

constexpr int CHARACTER = 1293;
constexpr int DROP = 1297;

// The delays sum to 7000 ms: the shock comes at 3500, the looped sound at 4500, four turns 500 ms
// apart follow up to 6500, and Continue2 is shouted 500 ms after the last.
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
             V::pause(0);
             V::play(548, 2);
             V::shake(0.01, 0.3);
         }},
        {1000,
         [](Hero h) {
             V::loop(636, 0);
             V::anim(h, "Idle R2");
         }},
        {500, [](Hero h) { V::anim(h, "Idle L2"); }},
        {500, [](Hero h) { V::anim(h, "Idle R2"); }},
        {500, [](Hero h) { V::anim(h, "Idle L2"); }},
        {500, [](Hero h) { V::anim(h, "Idle R2"); }},
        // The lava part is raised by the scene itself, once per chain.
        {500, [](Hero) { com::tessary::behavior::Script::shoutToScene("_customEvent_Continue2", nullptr); }},
    });
    return steps;
}

const Timeline::Chain& turnAndTalk() {
    static const Timeline::Chain steps = Timeline::chain({
        {0, [](Hero h) { V::anim(h, "Idle L2"); }},
        {600,
         [](Hero h) {
             V::anim(h, "Talk");
             V::create(1295, 176, 72);
         }},
    });
    return steps;
}

// Played with no bound actor, so it runs once however many heroes there are, and the first step
// looks them up itself. The switch comes at 800 + 2300 = 3100 ms.
const Timeline::Chain& ending() {
    static const Timeline::Chain steps = Timeline::chain({
        {800,
         [](Hero) {
             V::loop(Dialogue::TREASURE_MUSIC, 0);
             V::play(548, 2);
             V::shake(0.01, 0.5);
             Timeline::forEachHero([](Hero h) {
                 V::anim(h, "Shock L");
                 V::jolt(h);
             });
             StoryActors::eachLive(CHARACTER, [](const StoryActors::ActorPtr& a) { V::anim(a, "2"); });
         }},
        {2300, [](Hero) { V::switchTo(SandStory::NEXT_SCENE, 1.0, 0.5); }},
    });
    return steps;
}

}  // namespace

void SandStory::start(com::tessary::behavior::Script&, int) {
    Dialogue::open({.music = 634, .delay = 500, .stop = 1700, .talk = 1400, .panelAfter = 300, .runSpeed = 7, .panel = 1299, .panelX = 80, .panelY = 40});
}

void SandStory::continue1(com::tessary::behavior::Script&, int) { Dialogue::forHeroes(firstShock()); }

void SandStory::continue2(com::tessary::behavior::Script& self, int) {
    // The one step that holds the scene: the lava reads and clears its flag.
    std::weak_ptr<rt::Object> held = self.weak_from_this();
    Timeline::later(500, [held] {
        auto scene = std::static_pointer_cast<com::tessary::behavior::Script>(held.lock());
        // The weak reference does not keep the scene alive while the timer waits; if the scene is
        // gone after 500 ms, the whole lava part is dropped.
        if (!scene) return;
        V::play(635, 0);
        Timeline::forEachHero([](Hero h) {
            V::anim(h, "Shock L");
            V::jolt(h);
        });
        StoryActors::eachLive(CHARACTER, [](const StoryActors::ActorPtr& a) { V::move(a, 112, 43, 2.6); });
        Lava::start(*scene, DROP);
        V::shake(0.008, 3.0);
        // 3500 ms outlasts the 3000 ms of lava and of shaking, so the heroes turn 500 ms after
        // both. Panel 1295 follows 600 ms later, 500 + 3500 + 600 = 4600 ms after continue2().
        Timeline::later(3500, [] { Timeline::forEachHero([](Hero h) { Timeline::start(turnAndTalk(), h); }); });
    });
}

void SandStory::continue3(com::tessary::behavior::Script&, int) { Timeline::play(ending(), nullptr); }

void SandStory::skip(com::tessary::behavior::Script&, int) { Dialogue::skipTo(NEXT_SCENE, 0.5, 0.4); }

}  // namespace scripts::story
