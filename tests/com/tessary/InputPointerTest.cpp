// Mouse, touch and swipes, with events injected through the dummy window.
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"
#include "framework/display/Sprite.h"
#include "framework/events/TouchEvent.h"
#include "framework/geom/Point.h"
#include "framework/gesture/GestureEvent.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "support/engine/WindowInputRig.h"

#include <gtest/gtest.h>

#include <thread>

namespace input_pointer_test {

using com::tessary::Engine;
using com::tessary::Input;
using rt::Dynamic;
using K = fw::WindowEvent::Kind;

namespace {

// Sends pointer events through the dummy window and looks at Input's flags from inside a step.
// That is where scripts read them, and the one-step flags are cleared again when the step ends.
class InputPointer : public ::testing::Test {
protected:
    // Runs `probe` inside the next step.
    void inStep(std::function<void()> probe) {
        // The list and the function are kept so that exactly this probe can be removed after the
        // step; otherwise it would run again in later steps, with references to locals that may be
        // gone.
        auto list = rig.harness->engine->whenUpdatedListeners;
        auto fn = rt::makeClosure("probe", 2, [probe](std::vector<Dynamic>&) { return probe(), Dynamic(); });
        list->push(fn);
        rig.step();
        list->remove(fn);
    }
    Engine* engine() { return rig.harness->engine.get(); }

    testsupport::WindowInputRig rig;
};

TEST_F(InputPointer, ButtonsBetweenSteps) {
    struct Flags {
        bool down, up, pressed, released;
        bool operator==(const Flags&) const = default;
    };
    struct Case {
        const char* name;
        int button;
        std::vector<bool> events;  // true down, false up
        Flags step;
    };
    // The marks for pressed and released add up between steps, while down and up follow the last
    // event. So down, up, down ends as held with both marks set, and a lone up still counts as a
    // release.
    const Case cases[] = {
        {"down up down", 1, {true, false, true}, {true, false, true, true}},
        {"up alone", 1, {false}, {false, true, false, true}},
        {"down twice", 1, {true, true}, {true, false, true, false}},
        {"right click", 3, {true, false}, {false, true, true, true}},
        {"middle down", 2, {true}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        // The held flags outlast a step, so a button left down by one case would carry over into
        // the next.
        Input::mouseDown = Input::mouseUp = Input::rightMouseDown = Input::rightMouseUp = Input::middleMouseDown = Input::middleMouseUp = false;
        for (bool down : c.events) rig.mouse(down, c.button);
        Flags got{}, after{};
        auto read = [&c](Flags& f) {
            if (c.button == 1) f = {Input::mouseDown, Input::mouseUp, Input::mousePressed, Input::mouseReleased};
            if (c.button == 3) f = {Input::rightMouseDown, Input::rightMouseUp, Input::rightMousePressed, Input::rightMouseReleased};
            if (c.button == 2) f = {Input::middleMouseDown, Input::middleMouseUp, Input::middleMousePressed, Input::middleMouseReleased};
        };
        inStep([&] { read(got); });
        // Read a second time after the step: the one-step marks must be gone by now, while the
        // held flag stays as it was.
        read(after);
        EXPECT_TRUE(got == c.step) << c.name;
        EXPECT_FALSE(after.pressed || after.released) << c.name << ": one step only";
        EXPECT_EQ(after.down, c.step.down) << c.name << ": held state stays";
    }
}

TEST_F(InputPointer, EngineStepSeesThePressThroughItsInput) {
    int presses = 0;
    engine()->whenMousePressedListeners->push(rt::makeClosure("p", 1, [&presses](std::vector<Dynamic>&) { return ++presses, Dynamic(); }));
    // The move comes a step ahead of the click, so the position is already in place when the press
    // is handled.
    rig.moveMouse(40, 20);
    rig.step();  // the position is taken up after the step
    rig.mouse(true, 1, 40, 20);
    rig.step();
    rig.step();
    // Two steps follow the button going down, but the press is reported in the first alone.
    EXPECT_EQ(presses, 1);
    EXPECT_DOUBLE_EQ(rig.harness->scripts->mpx, 40);
    EXPECT_DOUBLE_EQ(rig.harness->scripts->mpy, 20);
}

TEST_F(InputPointer, WheelKeepsTheLastDeltaForOneStep) {
    rig.wheel(3);
    rig.wheel(-1);
    // Starts at a value that no wheel event here produces, so a probe that did not run would be
    // noticed.
    int delta = 99;
    inStep([&delta] { delta = Input::mouseWheelDelta; });
    // The later event replaces the earlier one: the result is -1, not the sum 2.
    EXPECT_EQ(delta, -1);
    EXPECT_EQ(Input::mouseWheelDelta, 0);
    EXPECT_TRUE(Input::mouseWheel);
}

TEST_F(InputPointer, PositionIsInTheRootsScaledPixels) {
    Engine::screenScaleX = Engine::screenScaleY = 2;
    Engine::screenOffsetX = 100;
    Engine::screenOffsetY = 0;
    rig.moveMouse(300, 50);
    // Called directly, since the position is worked out here and needs no full step. The offset is
    // taken off before dividing by the scale: (300 - 100) / 2 = 100 and (50 - 0) / 2 = 25.
    Input::update();
    EXPECT_DOUBLE_EQ(Input::mouseX, 100);
    EXPECT_DOUBLE_EQ(Input::mouseY, 25);
    Engine::screenScaleX = Engine::screenScaleY = 0;
    rig.moveMouse(0, 0);
    Input::update();
    EXPECT_DOUBLE_EQ(Input::mouseX, 100) << "no scale: the last position stays";
}

TEST_F(InputPointer, SwipeVectorsGiveOneFlagForExactlyOneStep) {
    struct Case {
        double x, y;
        const char* direction;
    };
    // The longer component decides and a tie goes to the vertical: (10, -10) is up and (-3, 2) is
    // left. Negative y points up, and a vector of zero length also counts as up.
    const Case cases[] = {{10, -10, "up"}, {10, 10, "down"}, {-3, 2, "left"}, {3, -2, "right"}, {0, 0, "up"}};
    int swiped = 0;
    engine()->whenSwipedListeners->push(rt::makeClosure("s", 1, [&swiped](std::vector<Dynamic>&) { return ++swiped, Dynamic(); }));
    auto flags = [] {
        std::string out;
        if (Input::swipedLeft) out += "left";
        if (Input::swipedRight) out += "right";
        if (Input::swipedUp) out += "up";
        if (Input::swipedDown) out += "down";
        return out;
    };
    for (const Case& c : cases) {
        // Raised on the root sprite directly, without a finger track, so the vector is exact.
        rig.rootSprite->dispatchEvent(std::make_shared<fw::GestureEvent>(fw::GestureEvent::GESTURE_SWIPE, Dynamic(std::make_shared<fw::Point>(c.x, c.y))));
        // The update after the first step takes the swipe up; the second step sees it.
        std::string seen[3];
        // Three steps, because the flag must be missing before the swipe is taken up, present
        // once, and gone again.
        for (std::string& s : seen) inStep([&s, &flags] { s = flags(); });
        EXPECT_EQ(seen[0] + "|" + seen[1] + "|" + seen[2], std::string("|") + c.direction + "|") << c.x << "," << c.y;
    }
    EXPECT_EQ(swiped, 5);
    EXPECT_EQ(Input::swipeDirection, -1);
}

TEST_F(InputPointer, FingerTrackOnTheWindowIsASwipe) {
    // The finger moves from y 300 to y 200, which is upwards. This takes the whole way from window
    // events through the gesture recognizer, and the first step afterwards only takes the swipe
    // up.
    rig.finger(K::FingerDown, 7, 100, 300);
    rig.finger(K::FingerUp, 7, 100, 200);
    rig.step();
    bool up = false;
    inStep([&up] { up = Input::swipedUp; });
    EXPECT_TRUE(up);
}

TEST_F(InputPointer, TouchPointsAreKeptAfterTheirListeners) {
    std::vector<std::string> log;
    auto listener = [&log](const char* tag) {
        // Logs what Input knows of the touch while the listener runs, which is how the order of
        // the call and the bookkeeping becomes visible.
        return rt::makeClosure(tag, 2, [&log, tag](std::vector<Dynamic>& a) {
            auto e = a[0].as<fw::TouchEvent>();
            log.push_back(std::string(tag) + " " + std::to_string(e->touchPointID) + " known=" +
                          (Input::multiTouchPoints->exists(std::to_string(e->touchPointID)) ? "yes" : "no") + " n=" + std::to_string(Input::numTouches));
            return Dynamic();
        });
    };
    engine()->whenMTStartListeners->push(listener("start"));
    engine()->whenMTDragListeners->push(listener("drag"));
    engine()->whenMTEndListeners->push(listener("end"));

    rig.finger(K::FingerDown, 42, 10, 10);
    // The point's id is read from the map, since it need not equal the window's finger number 42.
    const int id = Input::multiTouchPoints->keys().at(0).toInt();
    rig.finger(K::FingerMove, 42, 12, 10);
    // The stored event is replaced on a move, so the map gives the latest position of the finger
    // and not where it began.
    EXPECT_EQ(Input::multiTouchPoints->get(std::to_string(id)).as<fw::TouchEvent>()->stageX, 12);
    rig.finger(K::FingerUp, 42, 12, 10);
    const std::string i = std::to_string(id);
    // Listeners are called before the bookkeeping. At the start the touch is not yet counted, and
    // at the end it is still there, so an end listener can look the point up before it is removed.
    EXPECT_EQ(log, (std::vector<std::string>{"start " + i + " known=no n=0", "drag " + i + " known=yes n=1", "end " + i + " known=yes n=1"}));
    EXPECT_EQ(Input::numTouches, 0);
    EXPECT_EQ(Input::multiTouchPoints->size(), 0);
    rig.step();
    // Touch listeners are called from the events alone; a step does not repeat them.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace

}  // namespace input_pointer_test
