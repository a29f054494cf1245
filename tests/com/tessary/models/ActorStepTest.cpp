// One engine step of an actor: its fixed order, what stops it, the movement
// in each physics mode, the animation frame step, the screen tests and the
// position listeners, and the always-simulate switch.

#include "com/tessary/models/Actor.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/PhysicsMode.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/physics/BodyData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/ActorRig.h"
#include "support/engine/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actor_step_test {

namespace {

using namespace com::tessary;
using models::Actor;
using models::PhysicsMode;

std::vector<std::string> steps;

// A label as far as the step sees one.
class LabelProbe : public rt::Object {
public:
    // Four characters are enough to tell the value: 0.5 becomes "0.500000" and is logged as
    // "0.50".
    void setAlpha(double alpha) { steps.push_back("label " + std::to_string(alpha).substr(0, 4)); }
};
// Registers the class and its method by name while statics are initialised, before any test runs.
// The constant exists only to make that happen.
const bool probeRegistered = rt::ClassBuilder<LabelProbe>("test.LabelProbe").method<&LabelProbe::setAlpha>("setAlpha").done();

// A listener of `arity` arguments (the list last) that logs its name and
// the first argument.
rt::Dynamic recorder(const std::string& name, int arity, std::function<void(std::vector<rt::Dynamic>&)> also = nullptr) {
    // The name and the extra action are captured by value, as the closure lives on in a listener
    // list after this function returns.
    return rt::Dynamic(rt::makeClosure(name, arity, [name, also](std::vector<rt::Dynamic>& args) {
        // The log entry is written before the extra action runs, so whatever that action logs
        // comes right after it. A call with the list alone logs just the name.
        steps.push_back(name + (args.size() > 1 ? " " + args[0].toString() : ""));
        if (also) also(args);
        return rt::Dynamic();
    }));
}

class ActorStepTest : public ::testing::Test {
protected:
    // The rig is a member and so already exists here, which lets the body reach its engine. Camera
    // at 0,0 with a 400 by 300 screen inside a 2000 by 800 scene means that 5000,5000 is outside
    // both.
    ActorStepTest() {
        steps.clear();
        Engine::cameraX = Engine::cameraY = 0;
        Engine::screenWidth = 400;
        Engine::screenHeight = 300;
        Engine::sceneWidth = 2000;
        Engine::sceneHeight = 800;
        Engine::paddingLeft = Engine::paddingRight = Engine::paddingTop = Engine::paddingBottom = 0;
        rig.harness.engine->gravityX = rig.harness.engine->gravityY = 0;
    }
    // Padding is static and one test changes it, so it goes back to zero for whatever runs next.
    ~ActorStepTest() override {
        Engine::paddingLeft = Engine::paddingRight = Engine::paddingTop = Engine::paddingBottom = 0;
    }

    // Makes a 20 by 20 actor of the shared type. The defaults give simple physics and a single
    // frame; more frames are needed only where the animation must advance.
    std::shared_ptr<Actor> actor(int mode = PhysicsMode::SIMPLE_PHYSICS, int frames = 1) {
        Actor::Args a;
        a.physicsMode = mode;
        a.sprite = testsupport::ActorRig::sprite({testsupport::ActorRig::animation(1, "walk", 20, 20, frames)});
        a.actorType = type;
        return rig.make(a);
    }

    testsupport::ActorRig rig;
    // Its ID, 7, is the key under which the engine's listener map is searched for this type.
    std::shared_ptr<models::actor::ActorType> type = std::make_shared<models::actor::ActorType>(
        7, 0, "Walker", 4, -1, nullptr, models::physics::BodyDefinition{}, 1, true, true, false);
};

TEST_F(ActorStepTest, TheStepRunsMouseMovementUpdateScreenStateAndLabelInThatOrder) {
    // The actor covers 10 to 30 both ways, so a mouse at 15,15 is over it and the listener hears
    // 1.
    rig.harness.input->mx = rig.harness.input->my = 15;
    auto a = actor();
    a->setXY(10, 10);
    // Speed 100 over 10 ms moves it 100 * 10 * 0.01 = 10 pixels. The mouse listener still reads x
    // 10 and the update listener already x 20, which puts the movement between them.
    a->xSpeed = 100;
    a->mouseOverListeners->push(recorder("mouse", 2, [&](auto&) { steps.push_back("x " + std::to_string(int(a->getX()))); }));
    a->whenUpdatedListeners->push(recorder("update", 2, [&](auto&) { steps.push_back("x " + std::to_string(int(a->getX()))); }));
    a->positionListeners->push(recorder("position", 5));
    // Pushing straight onto the list does not raise the count, so it is set by hand.
    a->positionListenerCount = 1;
    a->label = std::make_shared<LabelProbe>();
    a->set_alpha(0.5);
    a->innerUpdate(10, false);
    EXPECT_EQ(steps, (std::vector<std::string>{"mouse 1", "x 10", "update 10", "x 20", "position true", "label 0.50"}));
}

// Each case gets an actor with speed and listeners that would leave a trace if any part of the
// step ran. An empty log and an unchanged x therefore mean the step stopped at its start.
TEST_F(ActorStepTest, APausedOrDyingActorRunsNothingAndAManualStepSkipsHudAndAlwaysSimulatedActors) {
    struct Case {
        const char* what;
        std::function<void(Actor&)> set;
        bool manual;
    };
    const Case cases[] = {
        {"paused", [](Actor& a) { a.pause(); }, false},
        {"dying", [](Actor& a) { a.dying = true; }, false},
        {"the camera", [](Actor& a) { a.isCamera = true; }, false},
        {"destroyed", [](Actor& a) { a.destroyed = true; }, false},
        {"on the HUD, stepped by hand", [](Actor& a) { a.isHUD = true; }, true},
        {"always simulated, stepped by hand", [](Actor& a) { a.alwaysSimulate = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        steps.clear();
        auto a = actor();
        a->setXY(10, 10);
        a->xSpeed = 100;
        a->mouseOverListeners->push(recorder("mouse", 2));
        a->whenUpdatedListeners->push(recorder("update", 2));
        // The state is set last, after the actor has been placed and given its speed, so it can
        // affect only the step itself.
        c.set(*a);
        if (c.manual) {
            // update is the step asked for by hand; the HUD and always simulated cases are turned
            // away by this entry, while the others go through innerUpdate.
            a->update(10);
        } else {
            a->innerUpdate(10, false);
        }
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(a->getX(), 10);
    }
    // An ordinary actor off screen runs the whole step when asked.
    auto off = actor();
    // This is outside the screen and the scene, so being out of sight alone does not stop a step
    // asked for by hand.
    off->setXY(5000, 5000);
    off->whenUpdatedListeners->push(recorder("update", 2));
    steps.clear();
    off->update(10);
    EXPECT_EQ(steps, std::vector<std::string>{"update 10"});
}

TEST_F(ActorStepTest, MovementByPhysicsMode) {
    struct Case {
        const char* what;
        int mode;
        std::function<void(Actor&)> set;
        double ySpeed, y, angle;
    };
    // Gravity 100 over 10 ms adds 100 * 10 * 0.001 = 1 to the speed, and the new speed then moves
    // the actor 1 * 10 * 0.01 = 0.1, to 100.1. Turning at 90 gives 90 * 10 * 0.001 = 0.9. Fixed
    // rotation does not keep the angle it finds: 5 becomes 0.
    const Case cases[] = {
        {"simple physics falls", PhysicsMode::SIMPLE_PHYSICS, [](Actor&) {}, 1, 100.1, 0},
        {"ignoring gravity", PhysicsMode::SIMPLE_PHYSICS, [](Actor& a) { a.ignoreGravity = true; }, 0, 100, 0},
        {"on the HUD", PhysicsMode::SIMPLE_PHYSICS, [](Actor& a) { a.isHUD = true; }, 0, 100, 0},
        {"minimal physics has no gravity", PhysicsMode::MINIMAL_PHYSICS, [](Actor&) {}, 0, 100, 0},
        {"turning", PhysicsMode::SIMPLE_PHYSICS, [](Actor& a) { a.ignoreGravity = true, a.rSpeed = 90; }, 0, 100, 0.9},
        {"fixed rotation", PhysicsMode::SIMPLE_PHYSICS, [](Actor& a) { a.fixedRotation = true, a.rSpeed = 90, a.realAngle = 5; }, 1,
         100.1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.harness.engine->gravityY = 100;
        auto a = actor(c.mode);
        a->setXY(100, 100);
        c.set(*a);
        a->innerUpdate(10, false);
        EXPECT_NEAR(a->ySpeed, c.ySpeed, 1e-12);
        // The plain getter rounds, and 100.1 would read as 100 just like the cases without a fall.
        EXPECT_NEAR(a->getY(false), c.y, 1e-9);
        EXPECT_NEAR(a->realAngle, c.angle, 1e-12);
        if (c.mode == PhysicsMode::MINIMAL_PHYSICS) {
            // Minimal physics moves by its speeds, and nothing else of the step runs.
            a->xSpeed = 50;
            a->whenUpdatedListeners->push(recorder("update", 2));
            steps.clear();
            a->innerUpdate(10, false);
            // 50 * 10 * 0.01 = 5 pixels on from 100.
            EXPECT_NEAR(a->getX(false), 105, 1e-9);
            EXPECT_TRUE(steps.empty());
        }
    }
}

// The fall reads the actor's own engine without a share of it only while
// that is the running one.
TEST_F(ActorStepTest, SimplePhysicsFallsByItsOwnEnginesGravityWhicheverEngineRuns) {
    // Taken before the second harness is made, so that the engine running at the start can be put
    // back after each run.
    const std::shared_ptr<Engine> running = Engine::engine;
    testsupport::EngineHarness other;
    other.engine->gravityY = 900;
    const std::shared_ptr<Engine> runs[] = {rig.harness.engine, other.engine, nullptr};
    for (const auto& run : runs) {
        SCOPED_TRACE(run == rig.harness.engine ? "its engine runs" : run ? "another runs" : "none runs");
        rig.harness.engine->gravityY = 100;
        auto a = actor();
        a->setXY(100, 100);
        // Swapped only once the actor is made and placed, so that the steps alone run under the
        // other engine or none.
        Engine::engine = run;
        a->innerUpdate(10, false);
        a->innerUpdate(10, false);
        Engine::engine = running;
        // Two steps bring the speed to 1 and then 2, and the position to 100 + 0.1 + 0.2. The
        // other engine's gravity of 900 would have given a speed of 18.
        EXPECT_NEAR(a->ySpeed, 2, 1e-12);
        EXPECT_NEAR(a->getY(false), 100.3, 1e-9);
    }
}

// The step's listener walks hear their argument as it is: the mouse state
// an integer, the elapsed time a float.
TEST_F(ActorStepTest, TheStepsListenersHearTheMouseStateAsAnIntegerAndTheTimeAsAFloat) {
    auto a = actor();
    a->ignoreGravity = true;
    std::vector<rt::Dynamic> heard;
    // Keeps the argument itself, because the text in the log would not show whether it was an
    // integer or a float.
    auto keep = [&](std::vector<rt::Dynamic>& args) { heard.push_back(args[0]); };
    a->mouseOverListeners->push(recorder("mouse", 2, keep));
    a->whenUpdatedListeners->push(recorder("update", 2, keep));
    a->innerUpdate(10, false);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].isInt());
    EXPECT_TRUE(heard[1].isFloat());
    EXPECT_EQ(heard[1].toFloat(), 10);
}

// The body is moved directly in the physics world, and the actor's own position has to follow it
// on the next step.
TEST_F(ActorStepTest, NormalPhysicsReadsTheBody) {
    // The world must exist before the actor is made, or the actor gets no body.
    rig.makeWorld();
    Actor::Args args;
    args.bodyDef.emplace();
    args.bodyDef->def.type = b2_dynamicBody;
    auto a = rig.make(args);
    a->body->SetTransform(b2Vec2(3, 4), 0.5f);
    // Cleared first, so that finding it set afterwards shows that this step did it.
    a->updateMatrix = false;
    a->internalUpdate(10, true);
    // The body is at 3,4 in the physics world's units and the actor at 30,40, ten pixels to a
    // unit. Its angle of 0.5 radians reads as about 28.65 degrees.
    EXPECT_NEAR(a->realX, 30, 1e-5);
    EXPECT_NEAR(a->realY, 40, 1e-5);
    EXPECT_NEAR(a->realAngle, 0.5 * 57.29577951308402, 1e-4);
    EXPECT_TRUE(a->updateMatrix);
}

TEST_F(ActorStepTest, AFrameOf100MsChangesOnTheEleventhStep) {
    auto a = actor(PhysicsMode::SIMPLE_PHYSICS, 2);
    a->ignoreGravity = true;
    // Ten steps add up to exactly 100 ms, which does not yet change the frame.
    for (int i = 0; i < 10; ++i) a->innerUpdate(10, false);
    EXPECT_EQ(a->currAnimation->frameIndex, 0);
    a->innerUpdate(10, false);
    EXPECT_EQ(a->currAnimation->frameIndex, 1);
    // The time past the frame's 100 ms is carried over: 110 - 100 = 10.
    EXPECT_EQ(a->currAnimation->timer, 10);
    // However long the step, one frame at most.
    a->innerUpdate(1000, false);
    // One change from frame 1 of two wraps to 0. Ten changes, as 1000 ms would allow, would have
    // come back to 1.
    EXPECT_EQ(a->currAnimation->frameIndex, 0);
}

TEST_F(ActorStepTest, ScreenEdgesIncludeTheLeftAndTopAndExcludeTheRightAndBottom) {
    // Four different paddings, so that one used in place of another would move an edge and fail a
    // case.
    Engine::paddingLeft = 5;
    Engine::paddingRight = 7;
    Engine::paddingTop = 3;
    Engine::paddingBottom = 2;
    Engine::cameraX = 100;
    Engine::cameraY = 50;
    struct Case {
        double x, y;
        bool onScreen;
    };
    // A 20 by 20 actor; the camera's left edge at 100, top at 50.
    const Case cases[] = {
        {100 - 5 - 20, 60, true},      // right edge at cx - paddingLeft
        {100 - 5 - 21, 60, false},
        {100 + 400 + 7, 60, false},    // left edge at cx + screenWidth + paddingRight
        {100 + 400 + 6, 60, true},
        {150, 50 - 3 - 20, true},      // bottom edge at cy - paddingTop
        {150, 50 + 300 + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto a = actor();
        // Sets the top left corner; the other edges follow from the size of 20. At x 75 the right
        // edge is at 95, which still counts, and at x 74 it is at 94, which does not.
        a->setXY(c.x, c.y);
        EXPECT_EQ(a->isOnScreen(), c.onScreen);
        EXPECT_TRUE(a->isInScene());
    }
    auto outside = actor();
    // The right edge is at -1, just left of the scene. The left padding of 5 widens the screen
    // test but not this one.
    outside->setXY(-21, 0);
    EXPECT_FALSE(outside->isInScene());
}

TEST_F(ActorStepTest, PositionListenersHearTheChangeOnceAndAllFalseAfterwards) {
    auto a = actor();
    a->ignoreGravity = true;
    a->setXY(10, 10);
    std::vector<std::string> seen;
    // The first four arguments are the changes. The first and third are true on coming into view
    // and the second and fourth on going out; screen and scene change together in this test.
    a->positionListeners->push(rt::Dynamic(rt::makeClosure("p", 5, [&](std::vector<rt::Dynamic>& args) {
        seen.push_back(args[0].toString() + args[1].toString() + args[2].toString() + args[3].toString());
        return rt::Dynamic();
    })));
    a->positionListenerCount = 1;
    std::vector<std::string> typeSeen;
    auto typeList = rt::Array::of({rt::Dynamic(rt::makeClosure("t", 6, [&](std::vector<rt::Dynamic>& args) {
        // Listeners in the engine's maps get one argument more than the actor's own, the actor
        // itself, in front.
        typeSeen.push_back(args[0].as<Actor>() == a ? "me" : "other");
        return rt::Dynamic();
    }))});
    rig.harness.engine->typeGroupPositionListeners->set(type->ID, typeList);
    a->innerUpdate(10, false);
    a->innerUpdate(10, false);
    // With a width of 20 this is outside both the screen and the scene.
    a->setXY(-500, 10);
    a->innerUpdate(10, false);
    // The second step changes nothing, yet the listener is still called, with four times false.
    EXPECT_EQ(seen, (std::vector<std::string>{"truefalsetruefalse", "falsefalsefalsefalse", "falsetruefalsetrue"}));
    EXPECT_EQ(typeSeen, (std::vector<std::string>{"me", "me", "me"}));
}

TEST_F(ActorStepTest, TheEnginesListenerMapsTurnScreenStateOnForTheTypeOrTheGroup) {
    auto a = actor();
    a->ignoreGravity = true;
    a->groupID = 4;
    int calls = 0;
    auto list = rt::Array::of({rt::Dynamic(rt::makeClosure("g", 6, [&](std::vector<rt::Dynamic>&) {
        ++calls;
        return rt::Dynamic();
    }))});
    // Group keys are the group ID plus 1000000, which keeps group 4, at 1000004, apart from a type
    // with ID 4. The actor's own listener count stays untouched, so the map alone causes the
    // screen test to run.
    rig.harness.engine->typeGroupPositionListeners->set(4 + 1000000, list);
    a->innerUpdate(10, false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(a->lastScreenState);

    // Without a type only the group key is read.
    a->type = nullptr;
    a->innerUpdate(10, false);
    EXPECT_EQ(calls, 2);
}

// The engine's maps are read every step whether the actor's engine is the
// running one or none runs: a list set under the actor's type or group is
// heard from the next step on, and one taken out, even by its own listener
// during the walk, is not heard after it.
TEST_F(ActorStepTest, TheEnginesListenerMapsAreReadEveryStepWhicheverEngineRuns) {
    const std::shared_ptr<Engine> running = Engine::engine;
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "its engine runs" : "none runs");
        Engine::engine = own ? rig.harness.engine : nullptr;
        auto a = actor();
        a->ignoreGravity = true;
        a->groupID = 4;
        // A reference to the engine's own map, so the changes below reach it between steps.
        auto& lists = *rig.harness.engine->typeGroupPositionListeners;
        int heard = 0;
        // One step with no list present, so that a result remembered from it would make the list
        // set next go unheard.
        a->innerUpdate(10, false);
        lists.set(type->ID, rt::Array::of({rt::Dynamic(rt::makeClosure("t", 6, [&](std::vector<rt::Dynamic>&) {
            ++heard;
            return rt::Dynamic();
        }))}));
        a->innerUpdate(10, false);
        a->innerUpdate(10, false);
        EXPECT_EQ(heard, 2);
        // Taken out between two steps: the count must stay at 2.
        lists.remove(type->ID);
        a->innerUpdate(10, false);
        EXPECT_EQ(heard, 2);
        lists.set(4 + 1000000, rt::Array::of({rt::Dynamic(rt::makeClosure("g", 6, [&](std::vector<rt::Dynamic>&) {
            ++heard;
            // Removes the very list that is being walked. The walk has to survive losing the map's
            // reference to it, and the following step must not find it.
            lists.remove(4 + 1000000);
            return rt::Dynamic();
        }))}));
        a->innerUpdate(10, false);
        a->innerUpdate(10, false);
        EXPECT_EQ(heard, 3) << "the group's listener took its list out while it was walked";
        EXPECT_EQ(lists.size(), 0);
    }
    // Engine::engine is static and was null in the last run; later tests need it back.
    Engine::engine = running;
}

TEST_F(ActorStepTest, TheGroupsPositionListenersHearBeforeTheTypesAndAnInactiveBodyIsNowhere) {
    auto a = actor();
    a->ignoreGravity = true;
    a->groupID = 4;
    a->setXY(10, 10);
    auto& lists = *rig.harness.engine->typeGroupPositionListeners;
    lists.set(type->ID, rt::Array::of({recorder("type", 6)}));
    lists.set(4 + 1000000, rt::Array::of({recorder("group", 6)}));
    // Runs the screen test by itself, without the rest of a step.
    a->checkScreenState();
    ASSERT_EQ(steps.size(), 2u);
    // Only the start is compared, because the recorder adds the first argument, here the actor,
    // after the name.
    EXPECT_EQ(steps[0].substr(0, 5), "group");
    EXPECT_EQ(steps[1].substr(0, 4), "type");

    rig.makeWorld();
    Actor::Args args;
    args.bodyDef.emplace();
    args.bodyDef->def.type = b2_dynamicBody;
    args.x = args.y = 100;
    auto rigid = rig.make(args);
    EXPECT_TRUE(rigid->isOnScreen());
    // The body has not moved from its place on the screen; being disabled is enough to make both
    // tests answer no.
    rigid->body->SetEnabled(false);
    EXPECT_FALSE(rigid->isOnScreen());
    EXPECT_FALSE(rigid->isInScene());
}

TEST_F(ActorStepTest, AlwaysSimulatingChangesTheBodyOnce) {
    rig.makeWorld();
    Actor::Args args;
    args.bodyDef.emplace();
    args.bodyDef->def.type = b2_dynamicBody;
    auto a = rig.make(args);
    auto* data = rig.world->dataOf(a->body);
    ASSERT_TRUE(data);
    // Disabled first, so that being enabled afterwards can only come from the call.
    a->body->SetEnabled(false);
    a->makeAlwaysSimulate();
    EXPECT_TRUE(a->alwaysSimulates());
    EXPECT_TRUE(data->alwaysActive);
    EXPECT_TRUE(a->body->IsEnabled());
    // The actor is already marked as always simulated, so the next call has to return before it
    // touches the body.
    a->body->SetEnabled(false);
    a->makeAlwaysSimulate();
    EXPECT_FALSE(a->body->IsEnabled()) << "the second call leaves the body alone";

    a->makeSometimesSimulate();
    EXPECT_FALSE(a->alwaysSimulates());
    EXPECT_FALSE(data->alwaysActive);
    // Raised by hand while the actor itself is not marked. If the call did anything to the body's
    // data, it would clear this again.
    data->alwaysActive = true;
    a->makeSometimesSimulate();
    EXPECT_TRUE(data->alwaysActive) << "nothing happens to an actor not always simulated";
}

}  // namespace

}  // namespace actor_step_test
