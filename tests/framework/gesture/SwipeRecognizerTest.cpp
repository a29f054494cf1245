// Swipes recognised from synthetic touch tracks.

#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/geom/Point.h"
#include "framework/gesture/GestureEvent.h"
#include "framework/gesture/SwipeRecognizer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <optional>

namespace swipe_recognizer_test {

namespace {

using fw::SwipeRecognizer;

// A touch event as the window delivers it, with its fields by name.
class FakeTouch : public fw::Event {
public:
    // The type goes to the base class, which listeners are matched by; the other values are plain
    // members, exposed by name through the registration below.
    FakeTouch(std::string type, int id, double x, double y) : Event(std::move(type)), touchPointID(id), stageX(x), stageY(y) {}
    int touchPointID;
    double stageX;
    double stageY;
};

// A constant at namespace scope, so the class is registered before the tests run. Without it the
// three fields could not be found by name.
const bool registered = rt::ClassBuilder<FakeTouch>("tests.gesture.FakeTouch", "openfl.events.Event")
                            .field<&FakeTouch::touchPointID>("touchPointID")
                            .field<&FakeTouch::stageX>("stageX")
                            .field<&FakeTouch::stageY>("stageY")
                            .done();

// Feeds touches into a dispatcher and collects the swipes that come back out of the same
// dispatcher. Time is the member now, in milliseconds, and moves only when a test changes it.
class SwipeRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads now through this on each call, so later changes to the member are seen.
        recognizer = SwipeRecognizer::create(root, SwipeRecognizer::SWIPE, [this] { return now; });
        root->addEventListener(fw::GestureEvent::GESTURE_SWIPE, rt::makeClosure("onSwipe", 1, [this](std::vector<rt::Dynamic>& a) {
                                   auto event = a[0].as<fw::GestureEvent>();
                                   // The displacement travels in the event's extra field. An event
                                   // or extra of another type gives null and is not recorded, so
                                   // it shows up as a missing swipe.
                                   auto p = event ? event->extra.as<fw::Point>() : nullptr;
                                   if (p) swipes.push_back(*p);
                                   return rt::Dynamic();
                               }));
    }

    // A track from (x0, y0) to (x1, y1) lasting `ms`.
    void track(int id, double x0, double y0, double x1, double y1, double ms) {
        root->dispatchEvent(std::make_shared<FakeTouch>("touchBegin", id, x0, y0));
        // The clock moves between the two events, so the track lasts exactly ms. No move events
        // are sent; begin and end are enough.
        now += ms;
        root->dispatchEvent(std::make_shared<FakeTouch>("touchEnd", id, x1, y1));
    }

    double now = 1000.0;
    std::shared_ptr<fw::EventDispatcher> root = std::make_shared<fw::EventDispatcher>();
    std::shared_ptr<SwipeRecognizer> recognizer;
    std::vector<fw::Point> swipes;
};

TEST_F(SwipeRecognizerTest, FourDirectionsGiveTheirDisplacement) {
    struct Case {
        double x1, y1;
    };
    const Case cases[] = {{-80, 5}, {80, -5}, {10, -60}, {-10, 60}};
    // Finger id 1 is used for each track, so an end must also close its track. The reported point
    // is end minus begin, with the small sideways part kept, as in (-80, 5).
    for (const Case& c : cases) track(1, 100, 100, 100 + c.x1, 100 + c.y1, 200);
    ASSERT_EQ(swipes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(swipes[i].x, cases[i].x1);
        EXPECT_DOUBLE_EQ(swipes[i].y, cases[i].y1);
    }
}

TEST_F(SwipeRecognizerTest, ShortOrSlowTracksAreNoSwipe) {
    // 20 on each axis is about 28.3 along the diagonal, under the 30 that is enough below. Both
    // limits are inclusive: 30 pixels and 500 ms pass, 501 ms does not.
    track(1, 0, 0, 20, 20, 100);  // 28 px
    track(1, 0, 0, 200, 0, 501);  // too slow
    track(1, 0, 0, 30, 0, 500);   // just enough, just in time
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_DOUBLE_EQ(swipes[0].x, 30);
}

TEST_F(SwipeRecognizerTest, FingersAreTrackedApartAndEndsWithoutBeginIgnored) {
    root->dispatchEvent(std::make_shared<FakeTouch>("touchBegin", 1, 0, 0));
    root->dispatchEvent(std::make_shared<FakeTouch>("touchBegin", 2, 500, 500));
    now += 100;
    // Measured from finger 2's own start this is (0, -100). From finger 1's start it would be
    // (500, 400).
    root->dispatchEvent(std::make_shared<FakeTouch>("touchEnd", 2, 500, 400));
    // Only (5, 5) from its start, too short for a swipe.
    root->dispatchEvent(std::make_shared<FakeTouch>("touchEnd", 1, 5, 5));
    // Finger 3 has no begin, so there is nothing to measure from.
    root->dispatchEvent(std::make_shared<FakeTouch>("touchEnd", 3, 900, 900));
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_DOUBLE_EQ(swipes[0].y, -100);
}

TEST_F(SwipeRecognizerTest, DetachedOrDroppedRecognizerHearsNothing) {
    recognizer->detach();
    track(1, 0, 0, 100, 0, 50);
    EXPECT_TRUE(swipes.empty());
    recognizer = SwipeRecognizer::create(root, SwipeRecognizer::SWIPE, [this] { return now; });
    // The test held the only pointer kept here, so this must end the recognizer; the listeners on
    // root may not keep it alive.
    recognizer.reset();
    track(1, 0, 0, 100, 0, 50);
    EXPECT_TRUE(swipes.empty());
    // Silence alone could hide a leftover listener that does nothing, so the list itself is
    // checked too.
    EXPECT_FALSE(root->hasEventListener("touchBegin"));
}

}  // namespace

}  // namespace swipe_recognizer_test
