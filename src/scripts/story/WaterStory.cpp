/*
 * Drives a cutscene from its opening dialogue to the switch to scene 43. init() opens the dialogue
 * with panel 757, whose press shouts Continue1; that plays backAndForth() for each live hero, and
 * its last step plays ending(). The static chains capture nothing and look the placed actors up by
 * id when a step runs, so a missing actor costs its moves and one trace while the rest goes on.
 * Skip leads to the same next scene.
 */
#include "scripts/generated/SceneEvents_42.h"

#include "scripts/story/Dialogue.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <memory>
#include <set>
#include <string>

// Before the Water treasure: the three placed actors (7, 8 and 9 of the
// scene) come down while the hero runs back and forth. "Restart" reloads
// the scene on the press.

namespace scripts {

namespace {

using story::Dialogue;
using story::Timeline;
using V = story::StoryVerbs;
using Hero = const Timeline::ActorPtr&;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.SceneEvents_42";
constexpr int NEXT_SCENE = 43;

// The scene actors missing from this scene's content, each traced once.
std::set<int>& reported() {
    // Static, so it outlives a visit to the scene; init() empties it to let each visit trace anew.
    static std::set<int> ids;
    return ids;
}

// A placed actor; null (traced once per scene) when the content lacks it.
Timeline::ActorPtr placed(int id) {
    auto found = std::dynamic_pointer_cast<com::tessary::models::Actor>(com::tessary::behavior::ScriptActors::getActor(id));
    // insert() reports true only for an id not yet in the set, so a second lookup of a missing
    // actor is silent.
    if (!found && reported().insert(id).second)
        RT_TRACE(kClass, "No scene actor " + std::to_string(id) + " in this scene; its moves are left out");
    return found;
}

// The switch comes at 2300 ms and the music at 2300 + 950 = 3250, which is 50 ms before the
// one-second fade-out is due to end.
const Timeline::Chain& ending() {
    static const Timeline::Chain steps = Timeline::chain({
        {2300, [](Hero) { V::switchTo(NEXT_SCENE, 1.0, 0.5); }},
        {950, [](Hero) { V::loop(Dialogue::TREASURE_MUSIC, 0); }},
    });
    return steps;
}

// The delays add up: first shock at 3500 ms, run left at 4700, second shock at 6300, run right at
// 7500, stop at 9100, last shock at 12100. Actor 7 sets off at 9100 and takes 2.6 seconds, so it
// arrives at 11700, 400 ms before that last shock.
const Timeline::Chain& backAndForth() {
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
             V::play(660, 2);
             V::move(placed(9), 238, 56, 0.8);
             V::create(761, 240, 112, 1);
         }},
        {1200,
         [](Hero h) {
             V::loop(636, 0);
             V::vel(h, -6, 14);
             V::anim(h, "Run L");
         }},
        {1600,
         [](Hero h) {
             V::vel(h, 0, 0);
             V::anim(h, "Shock L");
             V::create(761, 80, 112, 1);
             V::move(placed(8), 80, 56, 0.8);
             V::play(660, 2);
         }},
        {1200,
         [](Hero h) {
             V::vel(h, 6, 14);
             V::anim(h, "Run R");
         }},
        {1600,
         [](Hero h) {
             V::vel(h, 0, 0);
             V::anim(h, "Idle R2");
             V::move(placed(7), 100, 44, 2.6);
         }},
        {3000,
         [](Hero h) {
             V::anim(h, "Shock L");
             V::jolt(h);
             V::shake(0.01, 0.5);
             V::play(763, 2);
             V::play(635, 0);
             // Bound to no actor, since the steps of ending() use none.
             Timeline::play(ending(), nullptr);
         }},
    });
    return steps;
}

}  // namespace

void SceneEvents_42::init() {
    // Cleared before the first placed() call below; otherwise an id traced on an earlier visit
    // would stay silent on this one.
    reported().clear();
    Dialogue::open({.music = 634, .delay = 500, .stop = 1700, .talk = 1400, .panelAfter = 300, .runSpeed = 7, .panel = 757, .panelX = 80, .panelY = 40});
    if (auto nine = placed(9)) addWhenCreatedListener(nine, ScriptHandler::listener<&SceneEvents_42::turnLeft>(*this, "SceneEvents_42.turnLeft", 0));
    addKeyStateListener("Restart", ScriptHandler::listener<&SceneEvents_42::restart>(*this, "SceneEvents_42.restart", 3));
}

void SceneEvents_42::_customEvent_Continue1() {
    Timeline::forEachHero([](Hero h) { Timeline::play(backAndForth(), h); });
}

void SceneEvents_42::_customEvent_Skip() { Dialogue::skipTo(NEXT_SCENE, 0.5, 0.4); }

rt::Dynamic SceneEvents_42::turnLeft(std::vector<rt::Dynamic>&) {
    // The actor is looked up again when the listener fires, and anim() ignores a null.
    V::anim(placed(9), "Left");
    return rt::Dynamic();
}

rt::Dynamic SceneEvents_42::restart(std::vector<rt::Dynamic>& args) {
    // The engine ignores a reload while a transition runs.
    if (!args.empty() && args[0].toBool()) {
        using com::tessary::behavior::ScriptScenes;
        ScriptScenes::reloadCurrentScene(ScriptScenes::createFadeOut(0.4, 0u), ScriptScenes::createFadeIn(0.4, 0u));
    }
    return rt::Dynamic();
}

}  // namespace scripts
