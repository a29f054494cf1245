// Beam and flame emitters carrying their actor, the beam's size switch,
// the laser shot's kill and the reflectors' hold on a shot.

#include "GoldenContent.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/actor/ActorType.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace emitters_test {

namespace {

using com::tessary::behavior::Script;
using com::tessary::behavior::ScriptActors;
using com::tessary::models::Actor;
using testsupport::ScriptBench;

// Finds an actor by its id in the scene, not by its type. The cast gives null when the result is
// no Actor, so tests that need it assert first.
std::shared_ptr<Actor> placed(int aid) { return std::dynamic_pointer_cast<Actor>(ScriptActors::getActor(aid)); }

// Reads the "Flame" attribute from the emitter's own behaviour, named after its type, such as
// "Events 987". An empty attribute comes back as null, which the test with missing types relies
// on.
std::shared_ptr<Actor> carriedBy(const std::shared_ptr<Actor>& emitter, int type) {
    return std::dynamic_pointer_cast<Actor>(
        emitter->behaviors->getAttribute("Events " + std::to_string(type), "Flame").as<com::tessary::engine::SceneActor>());
}

// What one emitter type carries and where: the carried actor belongs at the emitter's position
// plus dx and dy.
struct Row {
    int type;
    int carried;
    double dx;  // from the emitter's corner; 950 adds its width
    double dy;
    bool beam;
};
// The order is fixed: a row's index is added to EMITTER_BASE to find the emitter placed in the
// scene. For 950 the offset is its width of 24 less 2, so 22.
const Row ROWS[] = {{987, 985, 0, -57, true}, {979, 983, 0, 21, true}, {950, 952, 24 - 2, 0, true},
                    {946, 948, -57, 0, true}, {835, 837, 16, 0, false}, {833, 839, -47, 0, false}};

// A scene with no regions of its own, so only the tests send "Beam".
constexpr int QUIET_SCENE = 60;

TEST(Emitters, TheCarriedActorFollowsItsEmitterInTheSameStepOnTheBackLayer) {
    for (std::size_t row = 0; row < std::size(ROWS); ++row) {
        const Row& r = ROWS[row];
        SCOPED_TRACE("emitter " + std::to_string(r.type));
        // Each row has its own bench, because the emitter is moved and then recycled.
        ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
        auto emitter = placed(goldentest::EMITTER_BASE + static_cast<int>(row));
        ASSERT_TRUE(emitter);
        auto carried = carriedBy(emitter, r.type);
        ASSERT_TRUE(carried) << bench.log().text(true);
        EXPECT_EQ(carried->getType()->ID, r.carried);
        EXPECT_EQ(ScriptBench::view(carried).layer, 2);
        // Checked before any step: the carried actor is created at its offset and does not jump
        // there in the first frame.
        EXPECT_DOUBLE_EQ(carried->getX(), emitter->getX() + r.dx) << "made in place";
        bench.step();
        EXPECT_DOUBLE_EQ(carried->getX(), emitter->getX() + r.dx);
        EXPECT_DOUBLE_EQ(carried->getY(), emitter->getY() + r.dy);
        if (r.beam) {
            EXPECT_EQ(ScriptBench::view(carried).animation, "1");
        }

        // Moving: the carried actor takes the emitter's place of this step.
        emitter->setXVelocity(3);
        emitter->setYVelocity(-2);
        bench.step(4);
        // Shows that the emitter has really left its starting x, 100 plus 30 per row; otherwise
        // the offset checks below would prove nothing about following.
        EXPECT_NE(emitter->getX(), 100 + 30 * static_cast<double>(row));
        EXPECT_DOUBLE_EQ(carried->getX(), emitter->getX() + r.dx);
        // The offset must hold exactly. A carried actor one step behind would be off by that
        // step's movement.
        EXPECT_DOUBLE_EQ(carried->getY(), emitter->getY() + r.dy);

        // Gone: it stays where it was last put.
        const double x = carried->getX(), y = carried->getY();
        ScriptActors::recycleActor(emitter);
        bench.step(3);
        // Recycling the emitter does not take the carried actor with it.
        EXPECT_TRUE(carried->isAlive());
        EXPECT_DOUBLE_EQ(carried->getX(), x);
        EXPECT_DOUBLE_EQ(carried->getY(), y);
    }
}

TEST(Emitters, ARightBeamFollowsAWidthChangeAtTheNextStep) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
    auto emitter = placed(goldentest::EMITTER_BASE + 2);
    auto beam = carriedBy(emitter, 950);
    bench.step();
    emitter->setAnimation("Wide");
    // The precondition for the final check: the animation has changed the width from 24 to 40 at
    // once.
    ASSERT_DOUBLE_EQ(emitter->getWidth(), 40);
    bench.step();
    // The offset is worked out from the current width at each step: 40 - 2 = 38 in place of the
    // former 22.
    EXPECT_DOUBLE_EQ(beam->getX(), emitter->getX() + 40 - 2);
}

// In simple physics, as the pack plays: a body in normal physics stays
// active, and so updated, off screen.
TEST(Emitters, AnEmitterOffScreenLeavesItsCarriedActor) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE, .physicsMode = 1});
    auto emitter = placed(goldentest::EMITTER_BASE + 4);
    auto flame = carriedBy(emitter, 835);
    bench.step();
    // Moves the emitter off screen; the steps that follow let the engine notice before the flame's
    // place is noted.
    emitter->setXY(1500, 900, true);
    bench.step(3);
    const double x = flame->getX();
    // The second move takes place wholly off screen. A flame that still followed would land at
    // 1600 + 16 = 1616.
    emitter->setXY(1600, 900, true);
    bench.step(3);
    EXPECT_DOUBLE_EQ(flame->getX(), x) << "not updated off screen";
    // Rules out that the flame had reached the emitter's final place by some other way.
    EXPECT_LT(x, 1600);
}

TEST(Emitters, BeamFlipsTheSizeShownFromTheNextStep) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
    auto emitter = placed(goldentest::EMITTER_BASE);
    auto beam = carriedBy(emitter, 987);
    bench.step();
    ASSERT_EQ(ScriptBench::view(beam).animation, "1");
    emitter->shout("_customEvent_Beam", nullptr);
    // The message only changes the stored state; the animation is set by the step that follows.
    EXPECT_EQ(ScriptBench::view(beam).animation, "1") << "not yet";
    bench.step();
    EXPECT_EQ(ScriptBench::view(beam).animation, "2");
    // Two messages before one step flip the state twice, so the picture stays at "2" and does not
    // return to "1".
    emitter->shout("_customEvent_Beam", nullptr);
    emitter->shout("_customEvent_Beam", nullptr);
    bench.step();
    EXPECT_EQ(ScriptBench::view(beam).animation, "2") << "two cancel";
    // Lost while the behaviour is disabled; the beam then stands still too.
    emitter->disableBehavior("Events 987");
    emitter->shout("_customEvent_Beam", nullptr);
    emitter->enableBehavior("Events 987");
    bench.step();
    EXPECT_EQ(ScriptBench::view(beam).animation, "2");
    // False goes with animation "2": three messages have counted so far and the disabled one has
    // not.
    EXPECT_FALSE(emitter->behaviors->getAttribute("Events 987", "Big Laser").toBool());
}

TEST(Emitters, AMissingCarriedTypeIsTracedOnceAndLeavesFlameEmpty) {
    // Type 985 is what emitter 987 carries, and 839 is what 833 carries, so exactly these two
    // emitters are left without their actor.
    static testsupport::ContentFolder game(goldentest::goldenDescription({.missingTypes = {985, 839}}));
    ScriptBench bench({.game = &game, .scene = QUIET_SCENE});
    // Twenty steps, so that a trace repeated every frame would raise the count above one.
    bench.step(20);
    for (int type : {987, 833}) {
        auto emitter = bench.actorOfType(type);
        ASSERT_TRUE(emitter);
        EXPECT_EQ(carriedBy(emitter, type), nullptr);
    }
    int traces = 0;
    // Adds 1 for each trace that names this script; traces from the other emitter are not counted.
    for (const auto& r : bench.log().all({.kind = "trace"})) traces += r.name.find("ActorEvents_987:") != std::string::npos;
    EXPECT_EQ(traces, 1) << bench.log().text(true);
    // The others carry on.
    EXPECT_TRUE(carriedBy(bench.actorOfType(979), 979));
}

// ---- lasers ----

TEST(LaserShot, ItTellsALivePlayerOnEveryContactAndNobodyElse) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
    bench.step();
    // Made far from the placed actors, and no step runs afterwards, so the only contacts are the
    // ones the test reports through collide.
    auto shot = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(977), 500, 500, Script::FRONT));
    auto player = placed(goldentest::PLAYER);
    auto crate = placed(goldentest::CRATE);
    bench.log().clear();
    // The same contact three times gives three messages: the shot does not remember whom it has
    // already told.
    for (int i = 0; i < 3; ++i) bench.collide(shot, player, {.left = true});
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayerLaser", .id = player->ID}).size(), 3u);
    bench.collide(shot, crate, {.left = true});
    player->dying = true;
    bench.collide(shot, player, {.left = true});
    // The log still holds the first three, so an unchanged total means that neither the crate nor
    // the dying player was told.
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayerLaser"}).size(), 3u) << bench.log().text();
    // The player is made alive again so that only the disabled behaviour can explain the last
    // silence.
    player->dying = false;
    shot->disableBehavior("Events 977");
    bench.collide(shot, player, {.left = true});
    EXPECT_EQ(bench.log().all({.kind = "message", .name = "_customEvent_KillPlayerLaser"}).size(), 3u) << "disabled";
}

TEST(Reflectors, AnArmedReflectorTakesOneShotAndReArmsAfter100Ms) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
    bench.step();
    auto reflector = placed(goldentest::REFLECTOR);
    // Creates a shot at the reflector's height; the two shots start 2 apart and both move right.
    auto make = [](double x) {
        return std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(977), x, 150, Script::FRONT));
    };
    auto first = make(230), second = make(232);
    first->setXVelocity(2);
    second->setXVelocity(2);
    // Noted before the contact, as the 100 ms until the re-arm count from here.
    const int hit = bench.time();
    bench.collide(first, reflector, {.right = true});
    // The hit moves the shot onto the reflector's own position, then the reflector shows "2" and
    // disarms.
    EXPECT_DOUBLE_EQ(first->getX(), reflector->getX());
    EXPECT_DOUBLE_EQ(first->getY(), reflector->getY());
    EXPECT_DOUBLE_EQ(first->getXVelocity(), 2) << "the reflector leaves the shot's speed alone";
    EXPECT_EQ(ScriptBench::view(reflector).animation, "2");
    EXPECT_FALSE(reflector->behaviors->getAttribute("Events 972", "Can Hit?").toBool());
    // Three steps are 30 ms, well inside the 100 ms during which further shots are ignored.
    bench.step(3);
    bench.collide(second, reflector, {.right = true});
    EXPECT_NE(second->getX(), reflector->getX()) << "a second shot within 100 ms passes";
    // Re-armed on time, even with the behaviour off.
    reflector->disableBehavior("Events 972");
    while (bench.time() < hit + 90) bench.step();
    // At 90 ms it is still disarmed; the next step of 10 ms reaches 100 and re-arms it.
    EXPECT_EQ(ScriptBench::view(reflector).animation, "2");
    bench.step();
    EXPECT_EQ(bench.time(), hit + 100);
    EXPECT_EQ(ScriptBench::view(reflector).animation, "1");
    EXPECT_TRUE(reflector->behaviors->getAttribute("Events 972", "Can Hit?").toBool());
    // A crate does nothing to an armed reflector.
    reflector->enableBehavior("Events 972");
    bench.collide(placed(goldentest::CRATE), reflector, {.right = true});
    EXPECT_EQ(ScriptBench::view(reflector).animation, "1");
}

TEST(Reflectors, ARecycledReflectorDoesNotReArmAndComesBackArmed) {
    ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
    bench.step();
    auto reflector = placed(goldentest::REFLECTOR);
    auto shot = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(977), 230, 150, Script::FRONT));
    bench.collide(shot, reflector, {.right = true});
    // Recycled 50 ms after the hit, while the re-arm is still pending.
    bench.step(5);
    ScriptActors::recycleActor(reflector);
    bench.step();
    auto again = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(972), 250, 150, Script::FRONT));
    // The rest only means something if the pool hands back the same object, because the old timer
    // was tied to it.
    ASSERT_EQ(again, reflector) << "the pool's actor";
    // Another 200 ms, far beyond the moment when the old re-arm would have been due.
    bench.step(20);
    // A re-arm sets animation "1", so any other animation shows that the pending one was dropped
    // with the old life.
    EXPECT_NE(ScriptBench::view(again).animation, "1") << "the old life's re-arm never ran";
    EXPECT_TRUE(again->behaviors->getAttribute("Events 972", "Can Hit?").toBool()) << "a new script, armed";
    auto next = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(977), 230, 150, Script::FRONT));
    // Being armed is also proved by use: the new shot is taken and lands on the reflector's x,
    // 250.
    bench.collide(next, again, {.right = true});
    EXPECT_EQ(ScriptBench::view(again).animation, "2");
    EXPECT_DOUBLE_EQ(next->getX(), 250);
}

TEST(Reflectors, EveryReflectorTypeTakesAShot) {
    for (int type : {972, 970, 968, 966}) {
        SCOPED_TRACE(type);
        ScriptBench bench({.game = &goldentest::golden(), .scene = QUIET_SCENE});
        bench.step();
        auto reflector = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(type), 600, 100, Script::FRONT));
        auto shot = std::dynamic_pointer_cast<Actor>(ScriptActors::createRecycledActor(ScriptActors::getActorType(977), 590, 120, Script::FRONT));
        bench.step();
        // The reflector comes first here, while the other tests pass the shot first, so a contact
        // must count from either side.
        bench.collide(reflector, shot, {.left = true});
        // The shot started at 590, 120 and must end on the reflector's corner at 600, 100.
        EXPECT_DOUBLE_EQ(shot->getX(), 600);
        EXPECT_DOUBLE_EQ(shot->getY(), 100);
        EXPECT_EQ(ScriptBench::view(reflector).animation, "2");
    }
}

}  // namespace

}  // namespace emitters_test
