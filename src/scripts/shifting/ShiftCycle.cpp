/*
 * Plays timed animation chains on the actors of a scene's types, over and over, with a sound twice
 * per round. A fixed table gives each scene its cycle; start queues the first "Shift" shout, and
 * shift runs one round, which queues the actors' steps and the next shout together. The repetition
 * therefore lives only in that pending shout. Scene 41 also holds rounds back until a field set by
 * its regions allows them. Apart from the cycles, shift2 sets flames and rising lava going, and a
 * region of scene 49 stops the lava.
 */
#include "scripts/shifting/ShiftCycle.h"

#include "scripts/levels/LeavePlay.h"
#include "scripts/levels/LevelStart.h"
#include "scripts/support/LiveActors.h"
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace scripts::shifting {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptSound;
using com::tessary::engine::SceneActorPtr;
using com::tessary::models::Actor;
using support::ScriptHandler;

constexpr const char* kClass = "scripts.shifting.ShiftCycle";

struct Step {
    const char* animation;
    int delay;  // ms to the next step; unused on the last
};

// Timers keep references to a cycle long after the call that queued them, so each one must be a
// static that outlives them, never a local or a temporary.
struct Cycle {
    int startDelay;  // 0: waits for a "Shift" from outside
    int sound;
    int channel;
    std::vector<int> types;
    std::vector<Step> chain;
    // Milliseconds from the start of a round to the second playing of the sound, matched to a step
    // of the chain: for fire 200 + 1800 = 2000, when "Out" begins; for water 300 + 1800 = 2100,
    // when "4" begins.
    int soundRepeat;
    // Milliseconds from one round to the next shout. It has to exceed the sum of the chain's
    // delays, or steps of two rounds would mix on one actor: sparks needs 300 + 1700 + 1000 + 300
    // = 3300 of its 5200.
    int length;
};

const Cycle& fire() {
    static const Cycle c{1700, 786, 3, {787, 789}, {{"Grow", 200}, {"Burn", 1800}, {"Out", 200}, {"Idle", 0}}, 2000, 4000};
    return c;
}

const Cycle* cycleOf(int scene) {
    static const Cycle switched{0, 786, 3, {787, 789}, fire().chain, 2000, 4000};
    static const Cycle four{1700, 786, 3, {787, 789, 878, 876}, fire().chain, 2000, 4000};
    static const Cycle sparks{1700, 786, 3, {859}, {{"Fade", 300}, {"Out", 1700}, {"Sparks", 1000}, {"Appear", 300}, {"Burn", 0}}, 3000, 5200};
    static const Cycle water{1500, 530, 3, {727, 731, 729, 733}, {{"3", 300}, {"2", 1800}, {"4", 300}, {"1", 0}}, 2100, 4400};
    switch (scene) {
    case 45:
    case 47:
    case 51: return &fire();
    case 49: return &switched;
    case 52: return &sparks;
    case 55: return &four;
    case 33:
    case 41: return &water;
    default: return nullptr;
    }
}

constexpr int GATED_SCENE = 41;
constexpr int LAVA_SCENE = 49;
constexpr int FIRST_FIRE_SCENE = 45;
constexpr int BEGIN_REGION = 0;
constexpr int END_REGION = 1;
constexpr int STOP_REGION = 0;

void shoutLater(int delay) {
    Script::runLater(delay, rt::makeClosure("ShiftCycle.shout", 1, [](std::vector<rt::Dynamic>&) {
                         Script::shoutToScene("_customEvent_Shift", rt::Array::make());
                         return rt::Dynamic();
                     }),
                     nullptr);
}

void playSound(const Cycle& c) { ScriptSound::playSoundOnChannel(ScriptSound::getSound(c.sound), c.channel); }

// A step does not look at its actor again: one recycled mid-chain still
// gets the rest, which only sets animations.
void chainFrom(const Cycle& c, const std::shared_ptr<Actor>& actor, std::size_t step, int delay) {
    // The delay passed in is the previous step's, since a step's own delay is the wait after it.
    // For fire, step 1 shows "Burn" at 200 ms and then queues "Out" 1800 ms later, at 2000. The
    // closure shares ownership of the actor, so the pointer stays valid until the chain ends.
    Script::runLater(delay, rt::makeClosure("ShiftCycle.step", 1, [&c, actor, step](std::vector<rt::Dynamic>&) {
                         actor->setAnimation(c.chain[step].animation);
                         if (step + 1 < c.chain.size()) chainFrom(c, actor, step + 1, c.chain[step].delay);
                         return rt::Dynamic();
                     }),
                     nullptr);
}

void runCycle(const Cycle& c) {
    playSound(c);
    for (int type : c.types) {
        support::LiveActors::ofType(type, [&c](const SceneActorPtr& a) {
            auto actor = std::dynamic_pointer_cast<Actor>(a);
            if (!actor) return;
            actor->setAnimation(c.chain[0].animation);
            // Step 0 is already showing, so the timers begin at step 1; a chain of one entry needs
            // none.
            if (c.chain.size() > 1) chainFrom(c, actor, 1, c.chain[0].delay);
        });
    }
    shoutLater(c.length);
    Script::runLater(c.soundRepeat, rt::makeClosure("ShiftCycle.sound", 1, [&c](std::vector<rt::Dynamic>&) {
                         playSound(c);
                         return rt::Dynamic();
                     }),
                     nullptr);
}

SceneActorPtr entering(std::vector<rt::Dynamic>& args) {
    return args.empty() ? nullptr : args[0].as<com::tessary::engine::SceneActor>();
}

rt::Dynamic lavaStopped(Script&, std::vector<rt::Dynamic>& args) {
    if (!levels::LeavePlay::isPlayer(entering(args))) return rt::Dynamic();
    support::LiveActors::ofType(ShiftCycle::LAVA, [](const SceneActorPtr& a) {
        if (auto lava = std::dynamic_pointer_cast<Actor>(a)) lava->setYVelocity(0);
    });
    return rt::Dynamic();
}

// The region goes with its first player entry; a second entry in the same
// pass finds it gone and does nothing.
template <int Region, bool Begin>
rt::Dynamic gateEntered(Script& self, std::vector<rt::Dynamic>& args) {
    if (!levels::LeavePlay::isPlayer(entering(args))) return rt::Dynamic();
    auto region = ScriptActors::getRegion(Region);
    if (!region) return rt::Dynamic();
    // This only changes what shift reads at its next shout: a round already running plays to its
    // end after the field turns false.
    self.setFieldByName("_Begin", rt::Dynamic(Begin));
    ScriptActors::removeRegion(region->ID);
    return rt::Dynamic();
}

void onEntering(Script& self, int region, const char* name, ScriptHandler::Body body) {
    self.addActorEntersRegionListener(ScriptActors::getRegion(region), std::make_shared<ScriptHandler>(name, 1, self, body, true));
}

}  // namespace

void ShiftCycle::start(Script& self, int sceneID) {
    const Cycle* c = cycleOf(sceneID);
    if (!c) {
        RT_TRACE(kClass, "Scene " + std::to_string(sceneID) + " has no shift cycle.");
        return;
    }
    // A start delay of 0 queues nothing, so scene 49 stays still until a first "Shift" comes from
    // elsewhere; from then on each round queues the next.
    if (c->startDelay > 0) shoutLater(c->startDelay);
    if (sceneID == FIRST_FIRE_SCENE) levels::LevelStart::resetDeathCounter(self, sceneID);
    if (sceneID == LAVA_SCENE) onEntering(self, STOP_REGION, "ShiftCycle.lavaStop", &lavaStopped);
    if (sceneID == GATED_SCENE) {
        onEntering(self, BEGIN_REGION, "ShiftCycle.begin", &gateEntered<BEGIN_REGION, true>);
        onEntering(self, END_REGION, "ShiftCycle.end", &gateEntered<END_REGION, false>);
    }
}

void ShiftCycle::shift(Script& self, int sceneID) {
    const Cycle* c = cycleOf(sceneID);
    if (!c) return;
    // While the gate is closed the shout is simply queued again, which keeps the event alive
    // without playing anything. The return matters: running on would queue a second shout and
    // leave two cycles going side by side.
    if (sceneID == GATED_SCENE && !self.getFieldByName("_Begin").toBool()) {
        shoutLater(RETRY_MS);
        return;
    }
    runCycle(*c);
}

void ShiftCycle::shift2(Script&, int) {
    support::LiveActors::ofType(FLAMES, [](const SceneActorPtr& a) {
        if (auto flame = std::dynamic_pointer_cast<Actor>(a)) flame->setAnimation("2");
    });
    // The flames change at once and the lava follows after the delay. Its actors are looked up
    // when the timer fires, not when it is queued.
    Script::runLater(LAVA_DELAY_MS, rt::makeClosure("ShiftCycle.lavaRise", 1, [](std::vector<rt::Dynamic>&) {
                         support::LiveActors::ofType(LAVA, [](const SceneActorPtr& a) {
                             if (auto lava = std::dynamic_pointer_cast<Actor>(a)) lava->setYVelocity(LAVA_RISE);
                         });
                         return rt::Dynamic();
                     }),
                     nullptr);
}

}  // namespace scripts::shifting
