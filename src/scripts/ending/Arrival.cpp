#include "scripts/generated/SceneEvents_110.h"

#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"

// The arrival after the last run: the placed object (1308) flickers and
// bursts, a hero jumps out of it (with any placed hero), lands and poses
// while the treasure fades in; then the second world page with its music
// already on. Without an object nothing bursts and the scene waits for
// Skip or "Restart".

namespace scripts {

namespace {

using V = story::StoryVerbs;
using story::StoryActors;
using story::Timeline;
using Bound = const Timeline::ActorPtr&;

constexpr int OBJECT = 1308;
constexpr int PIECE = 1310;
constexpr int HERO = 603;
constexpr int TREASURE = 1291;
constexpr int CARD = 1008;
constexpr int NEXT_SCENE = 95;
constexpr int MUSIC = 597;
constexpr double pieces[][2] = {{154, 126}, {173, 130}, {171, 124}, {176, 128}, {184, 123}, {189, 130}};

void leave() {
    V::pause(0);
    V::switchTo(NEXT_SCENE, 1.0, 0.5);
    Timeline::later(900, [] { V::loop(MUSIC, 0); });
}

// Bound to a hero.
const Timeline::Chain& landing() {
    static const Timeline::Chain steps = Timeline::chain({
        {300, [](Bound h) { V::anim(h, "Fall L"); }},
        {600, [](Bound h) { V::anim(h, "Idle L"); }},
        {1500,
         [](Bound h) {
             V::anim(h, "Win");
             Timeline::later(300, [] {
                 if (auto treasure = V::create(TREASURE, 156, 110)) {
                     V::fade(treasure, 0, 0);
                     V::fade(treasure, 1, 0.2);
                 }
             });
             V::play(643, 0);
             V::create(CARD, 96, 48);
             Timeline::later(5500, leave);
         }},
    });
    return steps;
}

void burst(Bound object) {
    V::play(261, 1);
    for (const auto& p : pieces) V::create(PIECE, p[0], p[1]);
    if (object) com::tessary::behavior::ScriptActors::recycleActor(object);
    V::create(HERO, 160, 110, 1);
    StoryActors::eachLive(HERO, [](Bound hero) {
        V::anim(hero, "Jump L");
        hero->applyImpulse(0, -100, 26);
        Timeline::play(landing(), hero);
    });
}

// Bound to the object.
const Timeline::Chain& flicker() {
    static const Timeline::Chain steps = Timeline::chain({
        {500, [](Bound o) { V::anim(o, "1"); }},
        {1200, [](Bound o) { V::anim(o, "2"); }},
        {1500, burst},
    });
    return steps;
}

}  // namespace

void SceneEvents_110::init() {
    story::StoryFrame::prologue();
    story::StoryFrame::build(true);
    Timeline::later(2500, [] {
        StoryActors::eachLive(OBJECT, [](Bound object) {
            V::anim(object, "2");
            Timeline::play(flicker(), object);
        });
    });
    addKeyStateListener("Restart", support::ScriptHandler::listener<&SceneEvents_110::restart>(*this, "Arrival.restart", 3));
}

rt::Dynamic SceneEvents_110::restart(std::vector<rt::Dynamic>& args) {
    using com::tessary::behavior::ScriptScenes;
    if (args.size() >= 2 && args[1].toBool())
        ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(0.5, 0u), ScriptScenes::createFadeIn(0.5, 0u));
    return rt::Dynamic();
}

void SceneEvents_110::_customEvent_Skip() {
    V::pause(0);
    V::switchTo(NEXT_SCENE, 0.5, 0.5);
    Timeline::later(400, [] { V::loop(MUSIC, 0); });
}

}  // namespace scripts
