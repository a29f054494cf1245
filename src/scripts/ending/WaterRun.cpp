/*
 * Drives the scene with two things at once: a timed chain on each hero and an update listener that
 * sets the heroes' horizontal speed from one shared flag. The hero's chain clears the flag and
 * hands over to a second chain on the rock, whose last step poses the heroes and leaves through
 * WorldRun.
 */
#include "scripts/generated/SceneEvents_27.h"

#include "scripts/ending/WorldRun.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

// The run to the Water world: the hero stops, the rock (626) slides over
// and falls, and the pose. While "Start Run" is on every hero is held
// running; after the first step every hero is held still.

namespace scripts {

namespace {

using V = story::StoryVerbs;
using story::Timeline;
using ending::WorldRun;
using Bound = const Timeline::ActorPtr&;

constexpr int ROCK = 626;
constexpr int SHARD = 476;
constexpr double shards[][2] = {{139, 97}, {167, 113}, {175, 84}, {191, 102}, {213, 93}};

// Bound to the rock.
const Timeline::Chain& rockFalls() {
    // Counted from the hero's stop, the rock falls at 4500 ms, is recycled at 6700 and the pose
    // comes at 8200; the way out follows 5 seconds later.
    static const Timeline::Chain steps = Timeline::chain({
        {4500,
         [](Bound rock) {
             for (const auto& p : shards) V::create(SHARD, p[0], p[1]);
             // The rock is checked here and in the next step, while the shards, sounds and shake
             // do not depend on it.
             if (rock) rock->setYVelocity(26);
             V::play(514, 2);
         }},
        {2200,
         [](Bound rock) {
             if (rock) com::tessary::behavior::ScriptActors::recycleActor(rock);
             V::play(548, 2);
             V::shake(0.03, 1);
         }},
        {1500,
         [](Bound) {
             V::create(1008, 96, 64);
             story::StoryActors::eachLive(WorldRun::HERO, [](Bound hero) {
                 V::anim(hero, "Win");
                 V::play(643, 0);
                 Timeline::later(5000, [] { WorldRun::leave(27); });
             });
         }},
    });
    return steps;
}

}  // namespace

void SceneEvents_27::init() {
    WorldRun::frame(27);
    // The step below holds the scene object weakly, so a waiting timer does not keep it alive and
    // a scene already gone is passed over.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    Timeline::forEachHero([&](Bound hero) {
        WorldRun::run(hero);
        _StartRun = true;
        Timeline::play(Timeline::chain({{3500,
                                         [weak](Bound h) {
                                             // The flag has to go off along with the hero's speed,
                                             // or the next call of hold() would set the speed back
                                             // to 7.
                                             if (auto self = std::static_pointer_cast<SceneEvents_27>(weak.lock())) self->_StartRun = false;
                                             V::vel(h, 0, 0);
                                             V::anim(h, "Idle L");
                                             story::StoryActors::eachLive(ROCK, [](Bound rock) {
                                                 V::anim(rock, "2");
                                                 // The slide takes 3.5 seconds and the rock's first
                                                 // step comes at 4.5, so the rock rests for a second
                                                 // before it falls. The music starts fading between
                                                 // the two, at 4 seconds.
                                                 V::move(rock, 128, 48, 3.5);
                                                 Timeline::later(4000, [] { com::tessary::behavior::ScriptSound::fadeOutSoundOnChannel(0, 2); });
                                                 Timeline::play(rockFalls(), rock);
                                             });
                                         }}}),
                       hero);
    });
    addWhenUpdatedListener(nullptr, support::ScriptHandler::listener<&SceneEvents_27::hold>(*this, "WaterRun.hold"));
}

// Sets only the horizontal speed and leaves vertical movement alone. It overrides any other
// horizontal speed given to a hero in this scene.
rt::Dynamic SceneEvents_27::hold(std::vector<rt::Dynamic>&) {
    const double speed = _StartRun ? 7 : 0;
    story::StoryActors::eachLive(WorldRun::HERO, [speed](Bound hero) { hero->setXVelocity(speed); });
    return rt::Dynamic();
}

}  // namespace scripts
