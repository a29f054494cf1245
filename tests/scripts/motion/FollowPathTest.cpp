// Path following: the actor aims at its node by velocity, at the node's
// speed or the default one and never faster than the distance left, and
// reaches it only at distance 0 (the centre read in whole pixels); then
// the next node, or the first again with "Loop". The path is built at run
// time by three blocks, and drawn while the scene's "Game Debugger" is on.

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/Script.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "scripts/generated/Design_475_475_FollowPath.h"
#include "scripts/motion/MotionFixture.h"
#include "scripts/motion/MotionGame.h"
#include "support/bench/ScriptBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace follow_path_test {

namespace {

using com::tessary::models::Actor;
using scripts::Design_475_475_FollowPath;
using testsupport::ScriptBench;
using namespace motiontest;

// Builds a path as the script stores it, a list of texts such as "100,50" or, with a speed of its
// own, "300,50,25".
rt::ArrayPtr nodes(std::initializer_list<const char*> texts) {
    auto list = rt::Array::make();
    for (const char* t : texts) list->push(rt::Dynamic(std::string(t)));
    return list;
}

// A null list gives an empty vector, so the two look the same here; tests that care about null
// check the pointer itself.
std::vector<std::string> texts(const rt::ArrayPtr& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& v : list->items()) out.push_back(v.toString());
    return out;
}

// Rounds to the nearest whole pixel with halves going up, for negative values too: -0.5 becomes 0,
// where std::round would give -1.
double centreX(const Actor& a) { return std::floor(a.getXCenter() + 0.5); }
double centreY(const Actor& a) { return std::floor(a.getYCenter() + 0.5); }

struct Follower {
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Design_475_475_FollowPath> path;
};

// Either pointer may come back null if the scene lacks the actor or its script, so the tests
// assert both before using them.
Follower follower(ScriptBench& bench, int type = FOLLOWER) {
    Follower f{bench.actorOfType(type), nullptr};
    f.path = scriptOf<Design_475_475_FollowPath>(f.actor, FOLLOW_PATH);
    return f;
}

TEST(FollowPath, TheSpeedIsTheNodesCappedByTheDistanceLeftAndANodeIsReachedAtZero) {
    ScriptBench bench({.game = &motionGame(), .scene = PATH});
    auto [actor, path] = follower(bench);
    ASSERT_TRUE(actor && path);
    // "Jump to Start" off: where the scene placed it.
    EXPECT_EQ(actor->getXCenter(), 0);
    EXPECT_EQ(actor->getYCenter(), 50);
    path->_Coordinates = nodes({"100,50"});
    // Record that both sides of the speed rule were met on the way, so the test cannot pass with
    // the cap untried.
    bool sawFull = false, sawCapped = false;
    int arrived = -1;
    // The listener runs in the actor pass, after the world step: it reads
    // the centre the step left.
    for (int s = 1; s <= 400 && arrived < 0; ++s) {
        // One step per round, so no state on the way is missed. A node that is not reached within
        // 400 steps fails at the assertion after the loop.
        bench.step();
        const double x = centreX(*actor);
        SCOPED_TRACE("step " + std::to_string(s));
        if (path->_Distance > 0) {
            ASSERT_EQ(path->_CurrentNode, 0);
            EXPECT_DOUBLE_EQ(path->_Distance, 100 - x);
            // With the centre at 40 the distance is 60 and the speed stays at the default of 10;
            // at 95 only 5 is left and the speed falls to 5.
            const double want = std::min(path->_Distance, 10.0);
            EXPECT_NEAR(speedOf(*actor), want, 1e-4);
            EXPECT_NEAR(path->_Direction, 0, 1e-9);
            (path->_Distance >= 10 ? sawFull : sawCapped) = true;
        } else {
            arrived = s;
            EXPECT_EQ(x, 100);
            EXPECT_EQ(centreY(*actor), 50);
            // Reaching the node moves the index on and stops the actor in the same step. With a
            // single node, 1 is already past the end.
            EXPECT_EQ(path->_CurrentNode, 1);
            EXPECT_EQ(speedOf(*actor), 0);
        }
    }
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawCapped);
    ASSERT_GT(arrived, 0) << "never reached the node";
    // Without a loop: stopped for good after the last node.
    path->_Loop = false;
    // Loop goes off before the next step, which would otherwise take the index back to 0. Twenty
    // further steps then have to change nothing.
    bench.step(20);
    EXPECT_EQ(path->_CurrentNode, 1);
    EXPECT_EQ(speedOf(*actor), 0);
    EXPECT_EQ(centreX(*actor), 100);
}

TEST(FollowPath, Cases) {
    struct Case {
        const char* name;
        // Gets a follower on a bench of its own, so a case may change the path, the loop or the
        // velocity without undoing it.
        std::function<void(Follower&, ScriptBench&)> run;
    };
    // The cases share one start: the centre at (0, 50), a default speed of 10 and Loop on.
    const std::vector<Case> cases = {
        {"an empty path holds the actor still",
         [](Follower& f, ScriptBench& bench) {
             // The actor is set moving first, since a speed of 0 would prove nothing for one that
             // was standing already.
             f.actor->setVelocity(0, 5);
             bench.step();
             EXPECT_EQ(speedOf(*f.actor), 0);
             f.actor->setVelocity(90, 5);
             bench.step(3);
             EXPECT_EQ(speedOf(*f.actor), 0);
         }},
        {"a null path counts as empty",
         [](Follower& f, ScriptBench& bench) {
             // Goes through the actor's value setter instead of the field, which shows that a null
             // given this way arrives as a null list.
             f.actor->setValue(FOLLOW_PATH, "_Coordinates", rt::Dynamic());
             ASSERT_FALSE(f.path->_Coordinates);
             f.actor->setVelocity(0, 5);
             bench.step(2);
             EXPECT_EQ(speedOf(*f.actor), 0);
             EXPECT_EQ(f.actor->getXCenter(), 0);
         }},
        {"a node's own speed, then the default for one without",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"300,50,25", "400,50"});
             bench.step();
             EXPECT_EQ(f.path->_CurrentSpeed, 25);
             EXPECT_NEAR(speedOf(*f.actor), 25, 1e-4);
             // Bounded, so an unreached node shows up as a failed assertion on the next line and
             // not as a hang.
             for (int s = 0; s < 1000 && f.path->_CurrentNode < 1; ++s) bench.step();
             ASSERT_EQ(f.path->_CurrentNode, 1);
             EXPECT_EQ(centreX(*f.actor), 300);
             // The speed of a new node is read in the step after the arrival, since the arrival
             // itself ends at a standstill. Node 1 names no speed, so the 25 of node 0 must give
             // way to 10.
             bench.step();
             EXPECT_EQ(f.path->_CurrentSpeed, 10);
             EXPECT_NEAR(speedOf(*f.actor), 10, 1e-4);
         }},
        {"a node without a comma keeps the velocity and the index",
         [](Follower& f, ScriptBench& bench) {
             // A text without a comma gives no target. The script then neither stops the actor nor
             // goes on to node 1, so the velocity set here, 3 downwards, stays.
             f.path->_Coordinates = nodes({"abc", "100,50"});
             f.actor->setVelocity(90, 3);
             bench.step(3);
             EXPECT_EQ(f.path->_CurrentNode, 0);
             EXPECT_NEAR(speedOf(*f.actor), 3, 1e-4);
             EXPECT_NEAR(f.actor->getYVelocity(), 3, 1e-4);
         }},
        {"the first node is aimed at from where the actor was placed",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"0,150"});
             bench.step();
             // From (0, 50) to (0, 150) is 100 straight down. Angles are in degrees and y grows
             // downwards, so the direction is 90.
             EXPECT_NEAR(f.path->_Direction, 90, 1e-9);
             EXPECT_EQ(f.path->_Distance, 100);
             EXPECT_NEAR(f.actor->getYVelocity(), 10, 1e-4);
         }},
        {"a node at the centre is reached in the same step",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"0,50", "50,50"});
             f.actor->setVelocity(0, 4);
             bench.step();
             // Distance 0 counts as reached at once, but the walk towards node 1 does not begin in
             // this step: the speed is 0, not 4 or 10.
             EXPECT_EQ(f.path->_CurrentNode, 1);
             EXPECT_EQ(speedOf(*f.actor), 0);
             EXPECT_EQ(f.actor->getXCenter(), 0);
         }},
        {"one node with Loop: the index flips back and the actor stays",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"0,50"});
             for (int s = 0; s < 5; ++s) {
                 bench.step();
                 // In each step the index wraps from 1 to 0, finds the node at distance 0 and
                 // moves on to 1 again, so 1 is what a reader sees between steps.
                 EXPECT_EQ(f.path->_CurrentNode, 1);
                 EXPECT_EQ(speedOf(*f.actor), 0);
             }
             EXPECT_EQ(f.actor->getXCenter(), 0);
         }},
        {"without Loop it stops after the last node and resumes with an added one",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Loop = false;
             f.path->_Coordinates = nodes({"0,50"});
             bench.step(5);
             EXPECT_EQ(f.path->_CurrentNode, 1);
             EXPECT_EQ(speedOf(*f.actor), 0);
             // The index waits at 1, just past the end. The added node takes that very place and
             // so becomes the target, and the actor sets off without a restart.
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNode", rt::Array::of({rt::Dynamic(40), rt::Dynamic(50)}));
             bench.step();
             EXPECT_EQ(f.path->_CurrentNode, 1);
             EXPECT_NEAR(f.actor->getXVelocity(), 10, 1e-4);
         }},
        {"a cleared path holds still until nodes come, from node 0",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"0,50", "100,50"});
             bench.step(5);
             ASSERT_EQ(f.path->_CurrentNode, 1);
             ASSERT_GT(speedOf(*f.actor), 0);
             // Kept to compare identity: clearing must empty this list and not swap in another, so
             // anyone holding it sees the empty path.
             const auto list = f.path->_Coordinates;
             f.actor->say(FOLLOW_PATH, "_customBlock_ClearPath", rt::Array::make());
             // The index goes back within the call, before any step has run.
             EXPECT_EQ(f.path->_CurrentNode, 0);
             EXPECT_EQ(f.path->_Coordinates, list) << "the list object stays";
             EXPECT_TRUE(list->empty());
             bench.step(3);
             EXPECT_EQ(speedOf(*f.actor), 0);
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNode", rt::Array::of({rt::Dynamic(0), rt::Dynamic(150)}));
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNode", rt::Array::of({rt::Dynamic(300), rt::Dynamic(150)}));
             bench.step();
             // Down and back left to (0, 150), not on to (300, 150).
             EXPECT_EQ(f.path->_CurrentNode, 0);
             // The actor had already moved a little to the right, so the way to (0, 150) leads
             // almost straight down, with nearly all of the speed of 10 in y and a small part to
             // the left.
             EXPECT_GT(f.actor->getYVelocity(), 9.9);
             EXPECT_LT(f.actor->getXVelocity(), 0);
         }},
        {"the blocks write their nodes as texts",
         [](Follower& f, ScriptBench&) {
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNode", rt::Array::of({rt::Dynamic(100), rt::Dynamic(50.5)}));
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNodeWithCustomSpeed", rt::Array::of({rt::Dynamic(1.0), rt::Dynamic(2), rt::Dynamic(3.0)}));
             // Whole numbers are written without a decimal part, so 1.0 becomes "1", while 50.5
             // keeps its fraction. The third argument of the speed block becomes the third part of
             // the text.
             EXPECT_EQ(texts(f.path->_Coordinates), (std::vector<std::string>{"100,50.5", "1,2,3"}));
         }},
        {"AddNode on a null path starts a list",
         [](Follower& f, ScriptBench& bench) {
             // With no list to add to, the block has to make one. The step afterwards shows that
             // the script follows the new list.
             f.actor->setValue(FOLLOW_PATH, "_Coordinates", rt::Dynamic());
             f.actor->say(FOLLOW_PATH, "_customBlock_AddNode", rt::Array::of({rt::Dynamic(0), rt::Dynamic(80)}));
             EXPECT_EQ(texts(f.path->_Coordinates), (std::vector<std::string>{"0,80"}));
             bench.step();
             EXPECT_NEAR(f.actor->getYVelocity(), 10, 1e-4);
         }},
        {"parts after the third are ignored; a speed that is no number holds the actor",
         [](Follower& f, ScriptBench& bench) {
             // The third part, 5, is used as the speed, and what follows it does no harm, even
             // though "x" is no number.
             f.path->_Coordinates = nodes({"0,80,5,99,x"});
             bench.step();
             EXPECT_NEAR(f.actor->getYVelocity(), 5, 1e-4);
             f.path->_Coordinates = nodes({"0,80,fast"});
             bench.step();
             EXPECT_EQ(speedOf(*f.actor), 0);
             // The actor stands still away from its node, so the index must not move on: speed 0
             // is not the same as having arrived.
             EXPECT_EQ(f.path->_CurrentNode, 0);
         }},
        {"disabled, the actor keeps its last velocity",
         [](Follower& f, ScriptBench& bench) {
             f.path->_Coordinates = nodes({"100,50"});
             bench.step();
             f.actor->disableBehavior(FOLLOW_PATH);
             // Points in another direction on purpose. If the disabled script still ran, the actor
             // would turn downwards.
             f.path->_Coordinates = nodes({"0,150"});
             bench.step(3);
             EXPECT_NEAR(f.actor->getXVelocity(), 10, 1e-4);
             EXPECT_NEAR(f.actor->getYVelocity(), 0, 1e-4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case, so nothing carries over from the one before.
        ScriptBench bench({.game = &motionGame(), .scene = PATH});
        Follower f = follower(bench);
        ASSERT_TRUE(f.actor && f.path);
        c.run(f, bench);
    }
}

TEST(FollowPath, AThreeNodeLoopReachesEveryNodeInBothPhysicsModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "normal physics" : "simple physics");
        ScriptBench bench({.game = &motionGame(), .scene = THREE_NODES, .physicsMode = mode});
        auto [actor, path] = follower(bench, THREE_NODE_FOLLOWER);
        ASSERT_TRUE(actor && path);
        // "Jump to Start": the centre on node 0.
        EXPECT_NEAR(actor->getXCenter(), 200, 1e-9);
        EXPECT_NEAR(actor->getYCenter(), 100, 1e-9);
        const double want[][2] = {{200, 100}, {400, 100}, {400, 250}};
        std::vector<int> reached;
        double last = path->_CurrentNode;
        // Five arrivals are one full round of three nodes and the start of the next, enough to see
        // the wrap. The step limit ends a run that gets stuck.
        for (int s = 0; s < 3000 && reached.size() < 5; ++s) {
            bench.step();
            // A changed index above 0 means that the node before it has just been reached, so
            // index 3 stands for node 2. The change back to 0 is the wrap and not an arrival.
            if (path->_CurrentNode != last && path->_CurrentNode > 0) {
                const int node = static_cast<int>(path->_CurrentNode) - 1;
                reached.push_back(node);
                EXPECT_EQ(centreX(*actor), want[node][0]);
                EXPECT_EQ(centreY(*actor), want[node][1]);
            }
            last = path->_CurrentNode;
        }
        // Node 0 is first in the list although the actor starts on it: it is reached like the
        // others, at distance 0.
        EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1}));
    }
}

TEST(FollowPath, TheDrawingShowsTheNodesShiftedByTheScreenWhileTheDebuggerIsOn) {
    ScriptBench bench({.game = &motionGame(), .scene = PATH});
    auto [actor, path] = follower(bench);
    ASSERT_TRUE(actor && path);
    path->_Coordinates = nodes({"100,50", "200,50", "200,150"});
    bench.step();
    // The view moved away from the scene's corner.
    com::tessary::Engine::cameraX = 120 * com::tessary::Engine::SCALE;
    com::tessary::Engine::cameraY = 70 * com::tessary::Engine::SCALE;
    const double sx = com::tessary::Engine::cameraX / com::tessary::Engine::SCALE;
    const double sy = com::tessary::Engine::cameraY / com::tessary::Engine::SCALE;
    // With an unmoved view, shifted and unshifted coordinates would be equal and the comparisons
    // below would show nothing about the shift.
    ASSERT_TRUE(sx != 0 || sy != 0) << "the camera did not move";
    // Takes the view's offset from scene coordinates: with the view at (120, 70), the node at
    // (100, 50) is drawn at "-20,-20".
    auto at = [&](double x, double y) { return rt::Std::floatToString(x - sx) + "," + rt::Std::floatToString(y - sy); };
    auto line = [&](double x1, double y1, double x2, double y2) { return "line(" + at(x1, y1) + "," + at(x2, y2) + ")"; };
    auto filled = [&](double x, double y) { return "filled(" + at(x, y) + ",3)"; };
    // A line width of 3 and the colour red, written as a decimal number because the recorded
    // command has it that way.
    const std::string style = "style(3," + std::to_string(0xFF0000) + ")";
    ASSERT_TRUE(com::tessary::behavior::Script::sceneHasBehavior("Game Debugger")) << bench.log().text();
    ASSERT_TRUE(com::tessary::behavior::Script::getValueForScene("Game Debugger", "_Enabled").toBool());
    {
        SCOPED_TRACE("with Loop");
        auto g = recordingContext();
        drawWith(*path, g);
        // The order counts as well: the style first, then a mark for each node followed by the
        // line to the next. With Loop the last line runs from node 2 back to node 0.
        EXPECT_EQ(drawn(*g->graphics), (std::vector<std::string>{style, filled(100, 50), line(100, 50, 200, 50), filled(200, 50),
                                                                  line(200, 50, 200, 150), filled(200, 150), line(200, 150, 100, 50)}));
    }
    {
        SCOPED_TRACE("without Loop, no closing line");
        path->_Loop = false;
        auto g = recordingContext();
        drawWith(*path, g);
        EXPECT_EQ(drawn(*g->graphics), (std::vector<std::string>{style, filled(100, 50), line(100, 50, 200, 50), filled(200, 50),
                                                                  line(200, 50, 200, 150), filled(200, 150)}));
    }
    {
        SCOPED_TRACE("the drawing leaves the motion alone");
        path->_Loop = true;
        bench.step();
        // Drawing walks over all the nodes, so this makes sure it does not do so with the index or
        // direction the movement uses. The actor must still head right for node 0.
        EXPECT_EQ(path->_CurrentNode, 0);
        EXPECT_NEAR(path->_Direction, 0, 1e-9);
        EXPECT_NEAR(actor->getXVelocity(), 10, 1e-4);
    }
    {
        SCOPED_TRACE("the debugger off");
        com::tessary::behavior::Script::setValueForScene("Game Debugger", "_Enabled", rt::Dynamic(false));
        auto g = recordingContext();
        drawWith(*path, g);
        // Not even the style is set when the debugger is off, so the drawing has to stop before
        // its first command.
        EXPECT_TRUE(g->graphics->commands().empty());
    }
}

TEST(FollowPath, NothingIsDrawnInASceneWithoutTheDebugger) {
    // This scene's path has three nodes, as the loop test shows, so an empty recording is due to
    // the absent debugger and not to an empty path.
    ScriptBench bench({.game = &motionGame(), .scene = THREE_NODES});
    auto [actor, path] = follower(bench, THREE_NODE_FOLLOWER);
    ASSERT_TRUE(actor && path);
    auto g = recordingContext();
    drawWith(*path, g);
    EXPECT_TRUE(g->graphics->commands().empty());
}

}  // namespace

}  // namespace follow_path_test
