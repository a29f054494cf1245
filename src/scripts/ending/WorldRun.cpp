/*
 * Runs the scenes in which the hero runs in, stops, jumps and goes on to another scene. start()
 * puts up the frame and plays two chains side by side on each hero, one for the hero and one for
 * the actors around it; later chains are started from their steps. Both leave() and skip() take
 * the next scene and its music from one table, so the two ways out lead to the same place. A scene
 * with its own script can use frame(), run() and leave() without start().
 */
#include "scripts/ending/WorldRun.h"

#include "scripts/ending/EndingChain.h"
#include "scripts/story/StoryActors.h"
#include "scripts/story/StoryFrame.h"
#include "scripts/story/StoryVerbs.h"
#include "scripts/story/Timeline.h"

#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Actor.h"

#include <iterator>

namespace scripts::ending {

namespace {

using V = story::StoryVerbs;
using story::StoryActors;
using story::Timeline;
using Bound = const Timeline::ActorPtr&;
using com::tessary::behavior::ScriptSound;

// One way out, keyed by the scene being left. The two fade lengths are in seconds but musicAfter
// is in milliseconds, counted from the request to switch.
struct Exit {
    int scene;
    int next;
    double outSeconds;
    double inSeconds;
    // 0: no music follows.
    int music;
    int musicAfter;
};
// In the rows with music it starts 100 ms before the fade out ends: scene 59 fades for 1.6 seconds
// and its music comes at 1500 ms.
constexpr Exit exits[] = {
    {27, 29, 1, 0.4, 655, 900},
    {44, 45, 1, 0.4, 771, 900},
    {59, 63, 1.6, 0.4, 904, 1500},
    {109, 110, 1, 1, 0, 0},
};

// The result points into the constant table and stays valid. It is null for a scene without a row,
// and leave() and skip() then do nothing.
const Exit* exitOf(int sceneID) {
    for (const Exit& e : exits)
        if (e.scene == sceneID) return &e;
    return nullptr;
}

constexpr int TOPPER = 759;
constexpr int WIN_SOUND = 643;
constexpr int CARD = 1008;

void xVel(int actorID, double x) {
    if (auto a = EndingChain::placed(actorID)) a->setXVelocity(x);
}
void animOf(int actorID, const char* animation) { V::anim(EndingChain::placed(actorID), animation); }
void allAnim(int type, const char* animation) {
    StoryActors::eachLive(type, [animation](Bound a) { V::anim(a, animation); });
}
void allToTop(int type) {
    StoryActors::eachLive(type, [](Bound a) { a->moveToTop(); });
}
// Gives only the upward start and its pose. The chains that call it set the fall pose 400 ms later
// and the idle pose 300 ms after that.
void jump(Bound hero) {
    V::vel(hero, 0, -20);
    V::anim(hero, "Jump L");
}
void fadeOutMusic() { ScriptSound::fadeOutSoundOnChannel(0, 2); }
// The card, every hero's pose and, for each, the way out after `leaveAfter`.
void pose(int sceneID, int leaveAfter) {
    V::create(CARD, 96, 64);
    StoryActors::eachLive(WorldRun::HERO, [sceneID, leaveAfter](Bound hero) {
        V::anim(hero, "Win");
        V::play(WIN_SOUND, 0);
        Timeline::later(leaveAfter, [sceneID] { WorldRun::leave(sceneID); });
    });
}

// ---- scene 44 ----
const Timeline::Chain& fire44Walkers() {
    static const Timeline::Chain steps = Timeline::chain({
        {3500,
         [](Bound) {
             for (int id : {7, 8, 9}) xVel(id, 0);
             animOf(7, "2");
             animOf(8, "Right2");
             animOf(9, "Left2");
         }},
    });
    return steps;
}
// Runs beside heroStops(), which halts the hero at 3700 ms. The jump here comes at 2600 + 1300 =
// 3900, so a change to either chain's waits can make the hero jump before it has stopped.
const Timeline::Chain& fire44Jump() {
    static const Timeline::Chain steps = Timeline::chain({
        {2600,
         [](Bound) {
             for (int id : {7, 8, 9}) xVel(id, 7);
             Timeline::play(fire44Walkers(), nullptr);
         }},
        {1300, [](Bound h) { jump(h); }},
        {400,
         [](Bound h) {
             V::anim(h, "Fall L");
             animOf(11, "2");
         }},
        {300,
         [](Bound h) {
             V::anim(h, "Idle L");
             // The fade starts at 5600 ms and takes 2 seconds, so it is still going when actor 11
             // starts to move at 6600.
             Timeline::later(1000, fadeOutMusic);
         }},
        {2000,
         [](Bound) {
             V::play(514, 2);
             if (auto a = EndingChain::placed(7)) a->moveToBottom();
             animOf(11, "1");
             V::move(EndingChain::placed(11), 96, 0, 0.6);
         }},
        {600,
         [](Bound) {
             V::play(548, 3);
             V::shake(0.03, 1);
         }},
        {1500,
         [](Bound) {
             for (int id : {8, 9})
                 if (auto a = EndingChain::placed(id)) a->setYVelocity(4);
             // Reached at 8700 ms, which puts the way out at 13700.
             pose(44, 5000);
         }},
    });
    return steps;
}
const Timeline::Chain& heroStops() {
    static const Timeline::Chain steps = Timeline::chain({
        {3700,
         [](Bound h) {
             V::vel(h, 0, 0);
             V::anim(h, "Idle L");
         }},
    });
    return steps;
}

// ---- scenes 59 and 109: the walker, the jump, then their own ends ----
const Timeline::Chain& goldenEnd();
const Timeline::Chain& arrivalEnd();

// Each scene number makes its own function with its own static chain, so the walker's id is
// settled per scene: 11 in scene 59, 20 otherwise.
template <int SCENE>
const Timeline::Chain& walkerStarts() {
    static const Timeline::Chain steps = Timeline::chain({
        {2000,
         [](Bound) {
             const int walker = SCENE == 59 ? 11 : 20;
             xVel(walker, 5);
             animOf(walker, "2");
         }},
    });
    return steps;
}
template <int SCENE>
const Timeline::Chain& heroJumps() {
    static const Timeline::Chain steps = Timeline::chain({
        {3700,
         [](Bound h) {
             V::vel(h, 0, 0);
             V::anim(h, "Idle L");
             // The walker started at 2000 ms in walkerStarts() and stops at 3700 + 3000 = 6700, a
             // second after the hero has landed. Both functions must name the same actor.
             Timeline::later(3000, [] { xVel(SCENE == 59 ? 11 : 20, 0); });
         }},
        {1300, [](Bound h) { jump(h); }},
        {400, [](Bound h) { V::anim(h, "Fall L"); }},
        {300,
         [](Bound h) {
             V::anim(h, "Idle L");
             fadeOutMusic();
             allAnim(SCENE == 59 ? 892 : 1301, "2");
             allAnim(SCENE == 59 ? 894 : 1303, "2");
             // The end is played without an actor, so its steps look the heroes up again by type.
             Timeline::play(SCENE == 59 ? goldenEnd() : arrivalEnd(), nullptr);
         }},
    });
    return steps;
}

// Bound to a hero found again.
const Timeline::Chain& goldenHero() {
    static const Timeline::Chain steps = Timeline::chain({
        {1700,
         [](Bound h) {
             V::play(261, 1);
             jump(h);
         }},
        {400, [](Bound h) { V::anim(h, "Fall L"); }},
        {300, [](Bound h) { V::anim(h, "Idle L"); }},
        {1000,
         [](Bound h) {
             V::create(CARD, 96, 64);
             V::anim(h, "Win");
             V::play(WIN_SOUND, 0);
         }},
        {4000,
         [](Bound h) {
             StoryActors::eachLive(CARD, [](Bound c) { V::fade(c, 0, 1); });
             V::anim(h, "Idle R");
         }},
        {1400,
         [](Bound h) {
             allAnim(886, "4");
             V::vel(h, 7, 0);
             V::anim(h, "Run R");
         }},
        {1400, [](Bound) { WorldRun::leave(59); }},
    });
    return steps;
}

const Timeline::Chain& goldenEnd() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000, [](Bound) { V::shake(0.01, 4); }},
        {1000,
         [](Bound) {
             StoryActors::eachLive(896, [](Bound a) {
                 V::move(a, 96, 0, 1.2);
                 V::play(898, 1);
             });
         }},
        {700,
         [](Bound) {
             V::fade(V::create(899, 0, 0), 1, 0.45);
             // Raised after 899 is created, so that these stay above it; 598 is the skip button.
             for (int type : {663, 1314, 598}) allToTop(type);
             // The actors are exchanged while 899 hides them: it is fully opaque after 0.45
             // seconds, the exchange comes at 2 seconds and the fade back starts at 3.
             Timeline::later(2000, [] {
                 StoryActors::recycleLive(896);
                 allAnim(886, "3");
                 allAnim(WorldRun::HERO, "Down L");
                 StoryActors::recycleLive(815);
                 StoryActors::recycleLive(774);
                 V::create(901, 0, 155);
                 // 901 has just been created, so 899 is raised over it again, and then 1314 over
                 // 899. The order of the two calls matters.
                 allToTop(899);
                 allToTop(1314);
             });
         }},
        {3000,
         [](Bound) {
             StoryActors::eachLive(899, [](Bound a) { V::fade(a, 0, 2); });
         }},
        {2500,
         [](Bound) {
             StoryActors::eachLive(WorldRun::HERO, [](Bound hero) {
                 V::anim(hero, "Blink L");
                 Timeline::play(goldenHero(), hero);
             });
         }},
    });
    return steps;
}

const Timeline::Chain& arrivalEnd() {
    static const Timeline::Chain steps = Timeline::chain({
        {1000, [](Bound) { V::shake(0.01, 4); }},
        {1000,
         [](Bound) {
             // The two-second fade begun as this chain started has just run out here, at 1000 +
             // 1000 ms.
             ScriptSound::stopSoundOnChannel(0);
             StoryActors::eachLive(1305, [](Bound a) {
                 V::move(a, 96, 0, 1.2);
                 V::play(1307, 1);
             });
             StoryActors::eachLive(WorldRun::HERO, [](Bound hero) {
                 V::anim(hero, "Shock L");
                 V::jolt(hero);
             });
         }},
        {800,
         [](Bound) {
             if (auto cover = V::create(1020, 0, 0)) {
                 V::fade(cover, 0, 0);
                 V::fade(cover, 1, 0.45);
             }
             // With the button gone, only the next step leads out of the scene, 5 seconds later.
             StoryActors::recycleLive(EndingChain::SKIP);
         }},
        {5000, [](Bound) { WorldRun::leave(109); }},
    });
    return steps;
}

}  // namespace

void WorldRun::frame(int sceneID) {
    story::StoryFrame::prologue();
    if (sceneID == 44 || sceneID == 59) allToTop(TOPPER);
    story::StoryFrame::build(true);
}

void WorldRun::run(const ActorPtr& hero) {
    V::vel(hero, 7, 0);
    V::anim(hero, "Run R");
}

// Any scene other than 44 and 59 is played as 109, so a new scene needs its own branch here as
// well as a row in the table.
void WorldRun::start(com::tessary::behavior::Script&, int sceneID) {
    frame(sceneID);
    Timeline::forEachHero([sceneID](Bound hero) {
        run(hero);
        if (sceneID == 44) {
            Timeline::play(fire44Jump(), hero);
            Timeline::play(heroStops(), hero);
        } else if (sceneID == 59) {
            Timeline::play(walkerStarts<59>(), hero);
            Timeline::play(heroJumps<59>(), hero);
        } else {
            Timeline::play(walkerStarts<109>(), hero);
            Timeline::play(heroJumps<109>(), hero);
        }
    });
    // Actor 9 is placed and set up with the scene, before this runs.
    if (sceneID == 44 || sceneID == 59) animOf(9, "Left");
}

void WorldRun::leave(int sceneID) {
    const Exit* e = exitOf(sceneID);
    if (!e) return;
    V::switchTo(e->next, e->outSeconds, e->inSeconds);
    // The number is copied into the timer. A row with music 0, such as scene 109, starts nothing.
    if (e->music) Timeline::later(e->musicAfter, [music = e->music] { V::loop(music, 0); });
}

// Uses its own shorter fades in place of the table's, and the music comes at 400 ms, again 100 ms
// before the half-second fade out ends.
void WorldRun::skip(com::tessary::behavior::Script&, int sceneID) {
    const Exit* e = exitOf(sceneID);
    if (!e) return;
    if (e->music) {
        V::pause(0);
    } else {
        ScriptSound::stopSoundOnChannel(0);
        ScriptSound::stopSoundOnChannel(1);
    }
    V::switchTo(e->next, 0.5, 0.4);
    if (e->music) Timeline::later(400, [music = e->music] { V::loop(music, 0); });
}

}  // namespace scripts::ending
