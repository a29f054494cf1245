// The small behaviours: fragments and an explosion where an actor dies, one
// fade out after a while, updates off screen, recycling on leaving the
// screen, the new window size and scale, and the classes that carry
// settings only.

#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/engine/StageView.h"
#include "com/tessary/models/Actor.h"
#include "framework/system/Random.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/RecycledStorage.h"
#include "scripts/generated/Design_225_225_FadeAfterTime.h"
#include "scripts/generated/Design_230_230_ExplodeOnDeath.h"
#include "scripts/motion/MotionFixture.h"
#include "scripts/motion/MotionGame.h"
#include "support/bench/ScriptBench.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace utility_behaviours_test {

namespace {

using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;
using scripts::Design_225_225_FadeAfterTime;
using scripts::Design_230_230_ExplodeOnDeath;
using testsupport::ScriptBench;
using namespace motiontest;

// Each test builds a ScriptBench on the motion game, steps its scene and checks what a behaviour
// did, through the bench's event log, the script's values on the actor, or the actor and its view.
// Events are read back by kind, action and type id, so the tests that list new actors clear the
// log first to drop what the scene itself made. Two kinds of state outlive a bench: the random
// generator, which the fragment test reseeds to predict its draws, and the static Config fields,
// which the reload test puts back. One step stands for 10 ms, so a fade of 0.2 s takes 20 steps.
constexpr double DEGREES_TO_RADIANS = 0.01745329251994278;

// Gives the type ids of the actors that appeared since the log was last cleared. Fresh ones come
// first and pooled ones after them, so the result is in order of appearance only while one of the
// two groups is empty.
std::vector<int> created(ScriptBench& bench) {
    std::vector<int> out;
    for (const auto& r : bench.log().all({.kind = "actor", .action = "created"})) out.push_back(r.id);
    for (const auto& r : bench.log().all({.kind = "actor", .action = "reused"})) out.push_back(r.id);
    return out;
}

// ---- explode on death ----

TEST(ExplodeOnDeath, HowManyFragmentsAndWhatElse) {
    // One variation on a dying crate: setUp changes the script's values, and want lists the type
    // ids expected from created(), in order.
    struct Case {
        const char* name;
        std::function<void(Actor&)> setUp;
        std::vector<int> want;
    };
    // An empty setUp leaves the content's own settings in place. A fractional count is cut, not
    // rounded (2.9 gives two pieces), and a count of 0 or below still lets the explosion appear.
    const std::vector<Case> cases = {
        {"the content's five, then the explosion", [](Actor&) {}, {PIECE, PIECE, PIECE, PIECE, PIECE, FLASH}},
        {"2.9 fragments make two", [](Actor& a) { a.setValue(EXPLODE, "_NumberofFragments", rt::Dynamic(2.9)); }, {PIECE, PIECE, FLASH}},
        {"0 make none", [](Actor& a) { a.setValue(EXPLODE, "_NumberofFragments", rt::Dynamic(0)); }, {FLASH}},
        {"-1 make none", [](Actor& a) { a.setValue(EXPLODE, "_NumberofFragments", rt::Dynamic(-1)); }, {FLASH}},
        {"no fragment type: the explosion alone", [](Actor& a) { a.setValue(EXPLODE, "_FragmentActorType", rt::Dynamic()); }, {FLASH}},
        {"no explosion type: the fragments alone",
         [](Actor& a) {
             // With the explosion type null, one fragment is enough to show that the pieces do not
             // depend on it, and the expected list stays at a single PIECE.
             a.setValue(EXPLODE, "_ExplosionActorType", rt::Dynamic());
             a.setValue(EXPLODE, "_NumberofFragments", rt::Dynamic(1));
         },
         {PIECE}},
        {"a type that is no actor type is skipped",
         [](Actor& a) {
             // A bare number and a text both hold a value, yet neither is an actor type object.
             // Unlike the null cases above, this checks that the kind of value is tested and not
             // just its presence.
             a.setValue(EXPLODE, "_FragmentActorType", rt::Dynamic(497));
             a.setValue(EXPLODE, "_ExplosionActorType", rt::Dynamic(std::string("flash")));
         },
         {}},
    };
    // Every case gets its own bench, because the crate dies and its changed values must not reach
    // the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
        auto crate = bench.actorOfType(CRATE);
        ASSERT_TRUE(crate);
        bench.step();
        c.setUp(*crate);
        // Without this the actors made while the scene was loading would be counted among the
        // fragments.
        bench.log().clear();
        crate->die();
        // Checked before the next step, so the pieces and the explosion have to be made inside
        // die() itself. Whether the crate is gone is asked only after a step.
        EXPECT_EQ(created(bench), c.want) << bench.log().text();
        bench.step();
        EXPECT_FALSE(crate->isAlive());
    }
}

// Predicts each fragment by playing the random numbers through once beforehand, then rewinding the
// generator and letting the script draw the same ones.
TEST(ExplodeOnDeath, EachFragmentIsCentredPushedOutAndSentOffByTheDrawnNumbers) {
    ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
    auto crate = bench.actorOfType(CRATE);
    ASSERT_TRUE(crate);
    bench.step();
    // Read while the crate is still alive, since every expected position below is measured from
    // this point.
    const double cx = crate->getXCenter(), cy = crate->getYCenter();
    // A seed whose first whole-degree draw is 90: straight down.
    std::uint64_t seed = 1;
    // Tries seeds in turn until the first draw is 90. The limit turns a search that finds nothing
    // into a failure instead of an endless loop.
    for (;; ++seed) {
        fw::Random::seed(seed);
        if (ScriptValues::randomInt(0, 360) == 90) break;
        ASSERT_LT(seed, 100000u);
    }
    // The search has already used up the first draw, so the generator is set back to the start of
    // the sequence.
    fw::Random::seed(seed);
    struct Draw {
        int direction;
        double r, r2;
    };
    std::vector<Draw> draws;
    // The order of the draws is part of the check: direction, then speed, then spin, for each of
    // the default five fragments. If the script drew them in another order or drew once more in
    // between, every later number would shift and the comparisons would fail.
    for (int i = 0; i < 5; ++i) {
        Draw d;
        d.direction = ScriptValues::randomInt(0, 360);
        d.r = ScriptValues::randomFloat();
        d.r2 = ScriptValues::randomFloat();
        draws.push_back(d);
    }
    // Rewinds once more, so that die() meets the numbers just recorded. Anything that draws a
    // random number between here and die() would spoil the match.
    fw::Random::seed(seed);
    crate->setValue(EXPLODE, "_Offset", rt::Dynamic(20));
    crate->die();
    // The list is taken to be in the order of making, as pieces[i] is compared with draws[i]
    // below.
    auto pieces = bench.actorsOfType(PIECE);
    ASSERT_EQ(pieces.size(), 5u);
    // The first: 20 px below the centre.
    EXPECT_NEAR(pieces[0]->getXCenter(), cx, 0.5);
    // The sine of 90 degrees is 1 and y grows downwards, so the whole offset of 20 goes into y and
    // none into x.
    EXPECT_NEAR(pieces[0]->getYCenter(), cy + 20, 0.5);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("fragment " + std::to_string(i));
        const Draw& d = draws[i];
        const double a = d.direction * DEGREES_TO_RADIANS;
        EXPECT_NEAR(pieces[i]->getXCenter(), cx + std::cos(a) * 20, 0.5);
        EXPECT_NEAR(pieces[i]->getYCenter(), cy + std::sin(a) * 20, 0.5);
        // A draw of 0 gives the lowest speed, 5, and a draw of 0.5 gives 10. The piece flies off
        // in the same direction in which it was pushed out from the centre.
        const double speed = 10 * d.r + 5;
        EXPECT_NEAR(pieces[i]->getXVelocity(), std::cos(a) * speed, 1e-4);
        EXPECT_NEAR(pieces[i]->getYVelocity(), std::sin(a) * speed, 1e-4);
        // The spin is worked out in degrees and compared in radians: a draw of 0.25 gives 180 -
        // 360 = -180 degrees, a draw of 0.5 gives no spin, and higher draws turn the other way.
        EXPECT_NEAR(pieces[i]->getAngularVelocity(), (360 * d.r2 * 2 - 360) * DEGREES_TO_RADIANS, 1e-5);
    }
    // The explosion on the centre.
    auto flash = bench.actorOfType(FLASH);
    ASSERT_TRUE(flash);
    EXPECT_NEAR(flash->getXCenter(), cx, 0.5);
    EXPECT_NEAR(flash->getYCenter(), cy, 0.5);
    // The script keeps the direction in a field that each fragment overwrites, so after the death
    // it holds the last fragment's draw.
    EXPECT_EQ(crate->getValue(EXPLODE, "_Direction").toFloat(), draws.back().direction);
}

TEST(ExplodeOnDeath, WithTheDefaultsSpeedsAndSpinsStayInTheirRanges) {
    ScriptBench bench({.game = &motionGame(), .scene = UTILITIES, .seed = 7});
    auto crate = bench.actorOfType(CRATE);
    ASSERT_TRUE(crate);
    // Two hundred pieces give enough draws to judge the ranges by, where the content's five could
    // all fall close together.
    crate->setValue(EXPLODE, "_NumberofFragments", rt::Dynamic(200));
    bench.step();
    crate->die();
    auto pieces = bench.actorsOfType(PIECE);
    ASSERT_EQ(pieces.size(), 200u);
    // Starting values outside the expected range of 5 to 15, so the first piece replaces both.
    double slowest = 99, fastest = 0;
    for (const auto& p : pieces) {
        const double speed = speedOf(*p);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        // One full turn a second either way, that is -360 up to but not including 360 degrees. The
        // lower end can be reached, hence the small allowance for rounding there.
        EXPECT_GE(p->getAngularVelocity(), -2 * 3.141592653589793 - 1e-6);
        EXPECT_LT(p->getAngularVelocity(), 2 * 3.141592653589793);
    }
    EXPECT_GE(slowest, 5 - 1e-4);
    EXPECT_LT(fastest, 15);
    // Guards against a speed that stays in range only because it hardly varies: the gap must
    // exceed half of the possible 10.
    EXPECT_GT(fastest - slowest, 5) << "the speeds spread over the range";
}

// Here the content lacks the type altogether, while the cases above change the script's setting.
// The missing pieces must stop neither the explosion nor the death.
TEST(ExplodeOnDeath, AFragmentTypeMissingFromTheContentIsSkipped) {
    rt::TraceCapture traces;
    ScriptBench bench({.game = &motionGameWithout(PIECE), .scene = UTILITIES});
    auto crate = bench.actorOfType(CRATE);
    ASSERT_TRUE(crate);
    bench.step();
    bench.log().clear();
    crate->die();
    bench.step();
    EXPECT_FALSE(crate->isAlive());
    EXPECT_EQ(created(bench), (std::vector<int>{FLASH}));
}

// ---- fade after time ----

TEST(FadeAfterTime, Cases) {
    // One fading scenario. The run function gets the actor on a new bench before any step has
    // passed, so it decides itself what happens before the first timer pass.
    struct Case {
        const char* name;
        int type;
        std::function<void(Actor&, ScriptBench&)> run;
    };
    const std::vector<Case> cases = {
        {"a wait of 0 fades from the first timer pass, then recycles", FADE_AT_ONCE,
         [](Actor& a, ScriptBench& bench) {
             // With a wait of 0 the flag is up after a single step, but not before the timers have
             // run once.
             bench.step();
             EXPECT_TRUE(a.getValue(FADE, "_Fading").toBool());
             bench.step(10);
             // Ten steps are about half of the fade, so the alpha should be near 0.5. The wide
             // limits leave room for a step more or less.
             const double half = ScriptBench::view(std::static_pointer_cast<Actor>(a.shared_from_this())).alpha;
             EXPECT_GT(half, 0.3);
             EXPECT_LT(half, 0.7);
             EXPECT_TRUE(a.isAlive());
             // Brings the count to 22 steps after the fade began, just past the 20 it needs.
             bench.step(12);
             EXPECT_FALSE(a.isAlive());
             EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled", .id = FADE_AT_ONCE}).size(), 1u);
         }},
        {"Kill After Fade written false during the fade keeps it, invisible", FADE_AT_ONCE,
         [](Actor& a, ScriptBench& bench) {
             // Written when the fade is already running, which shows that the flag is looked at
             // when the fade ends and not when it starts.
             bench.step(5);
             a.setValue(FADE, "_KillAfterFade", rt::Dynamic(false));
             bench.step(50);
             EXPECT_TRUE(a.isAlive());
             EXPECT_EQ(ScriptBench::view(std::static_pointer_cast<Actor>(a.shared_from_this())).alpha, 0);
         }},
        {"a second fade is ignored", FADE_AT_ONCE,
         [](Actor& a, ScriptBench& bench) {
             // Keeps the actor alive after the fade, so that its alpha can still be read at the
             // end.
             a.setValue(FADE, "_KillAfterFade", rt::Dynamic(false));
             bench.step(10);
             a.say(FADE, "_customEvent_Fade", rt::Array::make());
             // A restarted tween would still be on its way.
             bench.step(12);
             EXPECT_EQ(ScriptBench::view(std::static_pointer_cast<Actor>(a.shared_from_this())).alpha, 0);
         }},
        {"disabled, its own timers still fade and recycle it, but a sent Fade is not heard", FADE_ON_REQUEST,
         [](Actor& a, ScriptBench& bench) {
             // This actor has a wait of -1 and so does not fade by itself. If _Fading became true
             // here, it could only come from the sent event, which a disabled behaviour must not
             // receive.
             a.disableBehavior(FADE);
             a.say(FADE, "_customEvent_Fade", rt::Array::make());
             bench.step(30);
             EXPECT_FALSE(a.getValue(FADE, "_Fading").toBool());
             EXPECT_TRUE(a.isAlive());
         }},
        {"disabled after it was started, its timers go on", FADE_AT_ONCE,
         [](Actor& a, ScriptBench& bench) {
             // Disabled before the first step, yet the timer made at the start must still fire: 25
             // steps cover the first pass and the 20 steps of fading.
             a.disableBehavior(FADE);
             bench.step(25);
             EXPECT_FALSE(a.isAlive());
         }},
        {"a wait of -1 fades only when told", FADE_ON_REQUEST,
         [](Actor& a, ScriptBench& bench) {
             // Three seconds without a request, to show that a negative wait is not taken as a
             // wait that is already over.
             bench.step(300);
             EXPECT_FALSE(a.getValue(FADE, "_Fading").toBool());
             EXPECT_EQ(ScriptBench::view(std::static_pointer_cast<Actor>(a.shared_from_this())).alpha, 1);
             a.say(FADE, "_customEvent_Fade", rt::Array::make());
             // The event takes effect inside say(), with no step in between, unlike the timed
             // start.
             EXPECT_TRUE(a.getValue(FADE, "_Fading").toBool());
             bench.step(22);
             EXPECT_FALSE(a.isAlive());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
        auto actor = bench.actorOfType(c.type);
        ASSERT_TRUE(actor);
        c.run(*actor, bench);
    }
}

TEST(FadeAfterTime, AWaitThatIsNoNumberMakesNoTimerAndNeverFades) {
    ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
    auto plain = bench.actorOfType(PLAIN);
    ASSERT_TRUE(plain);
    // The script is built by hand so that its wait can be replaced before init() runs.
    auto script = std::make_shared<Design_225_225_FadeAfterTime>(0, plain);
    script->_TimetoFadeAfter = std::numeric_limits<double>::quiet_NaN();
    // Counted just before init(), so an unchanged count afterwards means that init() made no
    // timer.
    const size_t tasks = bench.engine().tasks.size();
    script->init();
    EXPECT_EQ(bench.engine().tasks.size(), tasks);
    bench.step(200);
    EXPECT_FALSE(script->_Fading);
    EXPECT_EQ(ScriptBench::view(plain).alpha, 1);
}

// A pooled fader, as the dust trail's puffs are: every life's script comes
// on memory an earlier life let go, starts from the defaults and has only
// its own timers, and the kept storage does not grow.
TEST(FadeAfterTime, EveryLifeOfAPooledFaderStartsAfreshOnReusedMemory) {
    ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
    // The scene's own fader goes to the pool first.
    const auto own = bench.actorOfType(FADE_AT_ONCE);
    ASSERT_TRUE(own);
    // Enough for the first timer pass and the whole fade, after which the pool holds this actor
    // for the first life below.
    bench.step(30);
    ASSERT_FALSE(own->isAlive());
    const auto type = com::tessary::behavior::ScriptActors::getActorType(FADE_AT_ONCE);
    // Addresses at which the lives' scripts were found. A reused address adds nothing to the set,
    // so its size tells how many different places were used.
    std::set<const void*> places;
    std::shared_ptr<Actor> first;
    std::size_t tasksInALife = 0, keptEarly = 0;
    for (int life = 1; life <= 120; ++life) {
        SCOPED_TRACE(life);
        auto actor = std::dynamic_pointer_cast<Actor>(com::tessary::behavior::ScriptActors::createRecycledActor(type, 40, 40, 0));
        ASSERT_TRUE(actor);
        if (!first) first = actor;
        EXPECT_EQ(actor.get(), first.get()) << "the pool hands out the one fader";
        EXPECT_FALSE(actor->getValue(FADE, "_Fading").toBool()) << "a new life starts from the defaults";
        // The first life sets the measure. Each later life starts after the one before was
        // recycled, so a higher count would mean that a timer had survived its actor.
        if (life == 1) tasksInALife = bench.engine().tasks.size();
        EXPECT_EQ(bench.engine().tasks.size(), tasksInALife) << "an earlier life's timer is still there";
        places.insert(actor->behaviors->behaviors.front()->script.get());
        bench.step();
        EXPECT_TRUE(actor->getValue(FADE, "_Fading").toBool());
        // 0.2 s of fading, then it goes back to the pool.
        bench.step(22);
        ASSERT_FALSE(actor->isAlive());
        // Sampled at life 20 and not at life 1, so that the storage has settled; the hundred lives
        // that follow are then compared with it.
        if (life == 20) keptEarly = rt::RecycledStorage::keptBlocks();
    }
    EXPECT_LE(places.size(), 4u) << "the scripts took new memory life after life";
    // Another test's leftovers let go meanwhile may add a block or two; a
    // life that kept one would add a hundred.
    EXPECT_LE(rt::RecycledStorage::keptBlocks(), keptEarly + 8) << "the kept storage grew";
}

// ---- always simulate ----

TEST(AlwaysSimulate, AnOffScreenActorKeepsMovingAndCanBeMadeABullet) {
    {
        SCOPED_TRACE("simple physics, off screen");
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES, .physicsMode = 1});
        auto kept = bench.actorOfType(SIMULATED);
        auto plain = bench.actorOfType(PLAIN);
        ASSERT_TRUE(kept && plain);
        EXPECT_TRUE(kept->alwaysSimulates());
        EXPECT_FALSE(plain->alwaysSimulates());
        // Both actors get the same velocity from here, so the always-simulate setting is what
        // should tell them apart.
        const double keptX = kept->getX(), plainX = plain->getX();
        kept->setXVelocity(10);
        plain->setXVelocity(10);
        bench.step(20);
        EXPECT_GT(kept->getX(), keptX + 5);
        // Compared exactly, because an actor that is not updated must not move even by a fraction.
        EXPECT_EQ(plain->getX(), plainX) << "not updated off screen";
    }
    {
        SCOPED_TRACE("normal physics, Continuous Collision?");
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES, .physicsMode = 0});
        auto kept = bench.actorOfType(SIMULATED);
        auto bullet = bench.actorOfType(SIMULATED_BULLET);
        ASSERT_TRUE(kept && bullet && kept->getBody() && bullet->getBody());
        // The same behaviour without the setting leaves the body an ordinary one, so the bullet
        // flag below comes from the setting.
        EXPECT_FALSE(kept->getBody()->IsBullet());
        EXPECT_TRUE(bullet->getBody()->IsBullet());
        EXPECT_TRUE(bullet->alwaysSimulates());
    }
}

// ---- die on leaving screen ----

TEST(DieOnLeavingScreen, LeavingTheScreenRecyclesButStartingOffItDoesNot) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "normal physics" : "simple physics");
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES, .physicsMode = mode});
        auto leavers = bench.actorsOfType(LEAVER);
        ASSERT_EQ(leavers.size(), 2u);
        // The scene holds one leaver on the screen and one beyond it. They are told apart by
        // position, so the order of the list does not matter.
        auto onScreen = leavers[0]->getX() < com::tessary::Engine::screenWidth ? leavers[0] : leavers[1];
        auto offScreen = onScreen == leavers[0] ? leavers[1] : leavers[0];
        EXPECT_TRUE(onScreen->alwaysSimulates());
        onScreen->setXVelocity(50);
        offScreen->setXVelocity(50);
        // A short move that keeps the actor in view, to show that moving alone does not recycle
        // it.
        bench.step(5);
        EXPECT_TRUE(onScreen->isAlive());
        bench.step(100);
        EXPECT_FALSE(onScreen->isAlive());
        EXPECT_TRUE(offScreen->isAlive());
        // Staying alive would prove little if the actor had simply been frozen off screen, so it
        // must also have moved.
        EXPECT_GT(offScreen->getX(), 1700) << "it was updated";
        EXPECT_EQ(bench.log().all({.kind = "actor", .action = "recycled", .id = LEAVER}).size(), 1u);
    }
}

// ---- reload screen ----

TEST(ReloadScreen, TheStaticBlockStoresTheSizeAndSwitchesTheScreen) {
    // These fields are static and outlast each bench, so they are kept here and written back at
    // the end.
    const int oldWidth = com::tessary::Config::stageWidth, oldHeight = com::tessary::Config::stageHeight;
    const double oldScale = com::tessary::Config::gameScale;
    const auto* cls = rt::ClassRegistry::instance().resolveClass("scripts.Design_758_758_ReloadScreen");
    ASSERT_TRUE(cls);
    // The block is found by name on the class and called without an instance.
    const auto block = cls->getStaticFunction("_customBlock_reloadScreen");
    ASSERT_TRUE(block);
    {
        SCOPED_TRACE("windowed, from full screen");
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
        // Engine and window are both put in full screen first, so that going to windowed is a real
        // change and gets logged.
        bench.engine().setFullScreen(true);
        bench.engine().stage->markWindowFullScreen();
        ASSERT_TRUE(bench.engine().isInFullScreen());
        com::tessary::Config::gameScale = 1;
        bench.log().clear();
        // The width of 1136.7 is cut to 1136, not rounded up to 1137, and the block returns
        // nothing.
        EXPECT_TRUE(block->call({rt::Dynamic(1136.7), rt::Dynamic(640), rt::Dynamic(2), rt::Dynamic(false)}).isNull());
        EXPECT_EQ(com::tessary::Config::stageWidth, 1136);
        EXPECT_EQ(com::tessary::Config::stageHeight, 640);
        EXPECT_EQ(com::tessary::Config::gameScale, 2);
        const auto switched = bench.log().all({.kind = "fullscreen"});
        ASSERT_EQ(switched.size(), 1u);
        // In these entries ok carries the new state: false for windowed here, true for full screen
        // below.
        EXPECT_FALSE(switched[0].ok);
    }
    {
        SCOPED_TRACE("full screen, from windowed");
        ScriptBench bench({.game = &motionGame(), .scene = UTILITIES});
        ASSERT_FALSE(bench.engine().isInFullScreen());
        // Set to a value other than the 3 passed below, so that an unchanged 1 shows the argument
        // was not stored.
        com::tessary::Config::gameScale = 1;
        bench.log().clear();
        block->call({rt::Dynamic(800), rt::Dynamic(450), rt::Dynamic(3), rt::Dynamic(true)});
        EXPECT_EQ(com::tessary::Config::stageWidth, 800);
        EXPECT_EQ(com::tessary::Config::stageHeight, 450);
        EXPECT_EQ(com::tessary::Config::gameScale, 1) << "the scale is not stored";
        const auto switched = bench.log().all({.kind = "fullscreen"});
        ASSERT_EQ(switched.size(), 1u);
        EXPECT_TRUE(switched[0].ok);
    }
    com::tessary::Config::stageWidth = oldWidth;
    com::tessary::Config::stageHeight = oldHeight;
    com::tessary::Config::gameScale = oldScale;
}

// ---- settings only ----

TEST(SettingsOnlyClasses, MadeByNameTheyAnswerTheirFieldsAlone) {
    // Here own lists the fields the class itself declares, in the order in which they must be
    // reported.
    struct Case {
        const char* name;
        std::vector<std::string> own;
    };
    const std::vector<Case> cases = {
        {"scripts.Design_228_228_Shooting", {"_CanShoot", "_TouchingWall"}},
        {"scripts.Design_765_765_ReleaseMovementKeys", {}},
        {"scripts.Design_228_228_DieOnLeavingScreen", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<rt::Dynamic> args{rt::Dynamic(0), rt::Dynamic(), rt::Dynamic()};
        auto made = rt::ClassRegistry::instance().createInstance(c.name, args);
        ASSERT_TRUE(made);
        auto names = rt::Array::make();
        made->listFieldNames(*names);
        // Other field names may follow the class's own, so the length is only a lower limit. It is
        // asserted because the loop below reads by index.
        ASSERT_GE(names->length(), static_cast<int>(c.own.size()));
        for (size_t i = 0; i < c.own.size(); ++i) EXPECT_EQ(names->get(static_cast<int>(i)).toString(), c.own[i]);
        EXPECT_TRUE(made->getFieldByName("_Nothing").isNull());
    }
    // Made without arguments, an instance still has to come up with its default field values.
    std::vector<rt::Dynamic> none;
    auto shooting = rt::ClassRegistry::instance().createInstance("scripts.Design_228_228_Shooting", none);
    ASSERT_TRUE(shooting);
    EXPECT_EQ(shooting->getFieldByName("_CanShoot").toBool(), true);
    EXPECT_EQ(shooting->getFieldByName("_TouchingWall").toBool(), false);
    auto plain = rt::ClassRegistry::instance().createInstance("scripts.MyScripts", none);
    ASSERT_TRUE(plain);
    auto names = rt::Array::make();
    plain->listFieldNames(*names);
    EXPECT_TRUE(names->empty());
    // Asking for a name it does not have gives null, even for one as common as init.
    EXPECT_TRUE(plain->getFieldByName("init").isNull());
    const auto* info = rt::ClassRegistry::instance().resolveClass("scripts.MyScripts");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->baseName.empty());
}

}  // namespace

}  // namespace utility_behaviours_test
