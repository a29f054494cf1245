/*
 * Runs the first visit's introduction as timed chains bound to the pose double or the focus
 * marker. info builds the stage and brings the double to the door, where the first panel opens;
 * continue1 swings the view left and back and opens the second; continue2 fades out and reloads.
 * skip cuts straight to the scene change from any point. The two bars live on the hub object, so
 * steps that move them carry a weak pointer to it, and both ways out set the SEEN mark that the
 * hub's init reads.
 */
#include "scripts/hub/HubIntro.h"

#include "scripts/generated/SceneEvents_73.h"
#include "scripts/hub/HubCast.h"
#include "scripts/story/ProgressMark.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptCamera.h"
#include "com/tessary/behavior/ScriptScenes.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/graphics/transitions/Transition.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Trace.h"

#include <memory>

namespace scripts::hub {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptScenes;
using story::StoryActors;
using story::Timeline;
using V = story::StoryVerbs;
using ActorPtr = Timeline::ActorPtr;
using Bound = const Timeline::ActorPtr&;
using WeakHub = std::weak_ptr<rt::Object>;

constexpr const char* kClass = "scripts.SceneEvents_73";

struct Place {
    double x, y;
};
constexpr Place BAR1_HOME{656, 0}, BAR2_HOME{992, 0};
// Both bars shift by 185 (656 to 471, 992 to 807), so the distance of 336 between them is kept
// during the swing.
constexpr Place BAR1_LEFT{471, 0}, BAR2_LEFT{807, 0};
constexpr Place RUN_FROM{677, 112}, DOOR_SIDE{832, 112}, FOCUS_LEFT{648, 112}, PANEL{752, 38};
constexpr double SWING_SECONDS = 2.0;

// The static cast is right because the weak pointers passed in come from a SceneEvents_73, in
// continue1.
std::shared_ptr<SceneEvents_73> hubOf(const WeakHub& weak) { return std::static_pointer_cast<SceneEvents_73>(weak.lock()); }

// A bar the introduction never made (or the content lacks) is left alone.
void moveBar(const com::tessary::engine::SceneActorPtr& bar, const char* name, const Place& to) {
    auto actor = std::dynamic_pointer_cast<com::tessary::models::Actor>(bar);
    if (!actor) {
        RT_TRACE(kClass, std::string("\"") + name + "\" holds no actor; it is not moved");
        return;
    }
    V::move(actor, to.x, to.y, SWING_SECONDS);
}

void moveBars(const WeakHub& weak, const Place& bar1, const Place& bar2) {
    auto hub = hubOf(weak);
    if (!hub) return;
    moveBar(hub->_Bar1, "Bar1", bar1);
    moveBar(hub->_Bar2, "Bar2", bar2);
}

// Bound to the pose double.
const Timeline::Chain& runUp() {
    // Nothing here depends on the hub object, so one chain is built and reused. The chains that
    // capture a weak hub are built anew for each call.
    static const Timeline::Chain steps = Timeline::chain({
        {3000, [](Bound pose) { V::anim(pose, "Idle R"); }},
        {800,
         [](Bound pose) {
             V::anim(pose, "Talk");
             HubCast::create(HubIntro::FIRST_PANEL, PANEL.x, PANEL.y, Script::FRONT);
         }},
    });
    return steps;
}

// Bound to a focus marker: back to the door, then the second panel.
Timeline::Chain swingBack(const WeakHub& weak) {
    // The marker's swing left takes 2 s, so it rests there for about 2 s before this step at 4000
    // ms. The way back also takes 2 s, and the panel opens 500 ms after it ends.
    return Timeline::chain({
        {4000,
         [weak](Bound focus) {
             V::move(focus, DOOR_SIDE.x, DOOR_SIDE.y, SWING_SECONDS);
             moveBars(weak, BAR1_HOME, BAR2_HOME);
         }},
        {2500,
         [](Bound) {
             Timeline::forEachHero([](Bound pose) {
                 V::anim(pose, "Talk");
                 HubCast::create(HubIntro::SECOND_PANEL, PANEL.x, PANEL.y, Script::FRONT);
             });
         }},
    });
}

// Bound to the pose double.
Timeline::Chain lookLeft(const WeakHub& weak) {
    return Timeline::chain({
        {400,
         [](Bound pose) {
             V::anim(pose, "Idle L");
             // The marker starts where the double stands; with no double there is none, and the
             // next step finds nothing to move.
             if (pose) HubCast::create(HubCast::FOCUS, HubCast::rounded(pose->getX()), HubCast::rounded(pose->getY()), Script::FRONT);
         }},
        {500,
         [weak](Bound) {
             StoryActors::eachLive(HubCast::FOCUS, [&weak](Bound focus) {
                 V::move(focus, FOCUS_LEFT.x, FOCUS_LEFT.y, SWING_SECONDS);
                 // Bars and marker get the same duration, so they start and stop together.
                 moveBars(weak, BAR1_LEFT, BAR2_LEFT);
                 Timeline::play(swingBack(weak), focus);
             });
         }},
    });
}

// Bound to the pose double.
const Timeline::Chain& farewell() {
    static const Timeline::Chain steps = Timeline::chain({
        {400,
         [](Bound pose) {
             V::anim(pose, "Idle L");
             com::tessary::behavior::ScriptSound::fadeOutSoundOnChannel(0, 1.0);
             StoryActors::recycleLive(HubCast::SKIP);
             if (auto cover = HubCast::create(HubIntro::COVER, 0, 0, Script::FRONT)) {
                 // Makes the cover invisible at once; without this it would hide the scene
                 // straight away instead of fading in over 1.2 s.
                 V::fade(cover, 0, 0);
                 V::fade(cover, 1, 1.2);
             }
         }},
        {2000,
         [](Bound) {
             // The cover is fully opaque 800 ms before this step, so the fade out needs no length
             // of its own.
             ScriptScenes::switchScene(HubIntro::HUB, ScriptScenes::createFadeOut(0, ScriptScenes::DEFAULT_COLOR),
                                       ScriptScenes::createFadeIn(0.5, ScriptScenes::DEFAULT_COLOR));
         }},
    });
    return steps;
}

}  // namespace

void HubIntro::info(SceneEvents_73& hub) {
    // Both bars are stored on the hub because moveBars looks them up there, several timers later.
    hub._Bar1 = HubCast::create(BAR, BAR1_HOME.x, BAR1_HOME.y, Script::FRONT);
    hub._Bar2 = HubCast::create(BAR, BAR2_HOME.x, BAR2_HOME.y, Script::FRONT);
    Script::disableBehaviorForScene("Scene Functions Behavior");
    HubCast::showControls(false);
    HubCast::create(LETTERBOX, -1, -2, Script::FRONT);
    // Eight pixels above the bottom edge: a screen height of 320 would give y 312.
    HubCast::create(LETTERBOX, -1, com::tessary::behavior::ScriptCamera::getScreenHeight() - 8, Script::FRONT);
    HubCast::create(HubCast::SKIP, 0, 0, Script::FRONT);
    if (auto engine = com::tessary::Engine::engine)
        StoryActors::eachLive(HubCast::DOOR, [&engine](Bound door) { engine->cameraFollow(door); });
    Timeline::later(1000, [] {
        HubCast::create(HubCast::POSE, RUN_FROM.x, RUN_FROM.y, Script::BACK);
        Timeline::forEachHero([](Bound pose) {
            V::anim(pose, "Run R");
            // The run's 3.0 s match the 3000 ms before runUp's first step, so the double turns
            // idle as it arrives.
            V::move(pose, DOOR_SIDE.x, DOOR_SIDE.y, 3.0);
            Timeline::play(runUp(), pose);
        });
    });
}

void HubIntro::continue1(SceneEvents_73& hub) {
    const WeakHub weak = hub.weak_from_this();
    Timeline::forEachHero([&weak](Bound pose) { Timeline::play(lookLeft(weak), pose); });
}

void HubIntro::continue2() {
    // Marked before the farewell's 2400 ms begin, so the introduction counts as seen even if the
    // scene is left during them.
    story::ProgressMark::markOnce(SEEN);
    Timeline::forEachHero([](Bound pose) { Timeline::play(farewell(), pose); });
}

void HubIntro::skip() {
    // The music is paused outright because the scene changes at once, with no farewell chain to
    // fade it.
    V::pause(0);
    story::ProgressMark::markOnce(SEEN);
    ScriptScenes::switchScene(HUB, ScriptScenes::createFadeOut(0.5, ScriptScenes::DEFAULT_COLOR),
                              ScriptScenes::createFadeIn(0.4, ScriptScenes::DEFAULT_COLOR));
}

}  // namespace scripts::hub
