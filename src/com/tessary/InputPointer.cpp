// The mouse buttons and wheel, touch points and swipes.
#include "com/tessary/Engine.h"
#include "com/tessary/Input.h"

#include "framework/events/MouseEvent.h"
#include "framework/events/TouchEvent.h"
#include "framework/geom/Point.h"
#include "framework/gesture/GestureEvent.h"
#include "framework/gesture/SwipeRecognizer.h"
#include "runtime/Map.h"

#include <cmath>
#include <string>

namespace com::tessary {

namespace {

// The early return keeps `pressed` from being raised again while the button is held, so a repeated
// down event changes nothing.
void buttonDown(bool& down, bool& up, bool& pressed) {
    if (down) return;
    down = true;
    up = false;
    pressed = true;
}

// Unlike buttonDown this has no guard: an up without an earlier down still raises `released`.
// `pressed` is left as it was.
void buttonUp(bool& down, bool& up, bool& released) {
    down = false;
    up = true;
    released = true;
}

// Begin, move and end of one touch share this text key, so they meet at the same map entry.
std::string touchKey(const fw::TouchEvent& event) { return std::to_string(event.touchPointID); }

}  // namespace

void Input::onMouseDown(const std::shared_ptr<fw::MouseEvent>&) { buttonDown(mouseDown, mouseUp, mousePressed); }
void Input::onMouseUp(const std::shared_ptr<fw::MouseEvent>&) { buttonUp(mouseDown, mouseUp, mouseReleased); }
void Input::onRightMouseDown(const std::shared_ptr<fw::MouseEvent>&) { buttonDown(rightMouseDown, rightMouseUp, rightMousePressed); }
void Input::onRightMouseUp(const std::shared_ptr<fw::MouseEvent>&) { buttonUp(rightMouseDown, rightMouseUp, rightMouseReleased); }
void Input::onMiddleMouseDown(const std::shared_ptr<fw::MouseEvent>&) { buttonDown(middleMouseDown, middleMouseUp, middleMousePressed); }
void Input::onMiddleMouseUp(const std::shared_ptr<fw::MouseEvent>&) { buttonUp(middleMouseDown, middleMouseUp, middleMouseReleased); }

void Input::onMouseWheel(const std::shared_ptr<fw::MouseEvent>& event) {
    mouseWheel = true;
    // A null event still raises mouseWheel, with a delta of 0.
    mouseWheelDelta = event ? event->delta : 0;
}

// The window sends touches to the stage only; the swipe recognizer over the
// root sprite hears them from here.
void Input::onTouchBegin(const std::shared_ptr<fw::TouchEvent>& event) {
    if (!event) return;
    // The walk comes before the map and the count change, so its listeners still find the state
    // without this touch.
    walkEngineListeners(&Engine::whenMTStartListeners, {event}, "onTouchBegin", __LINE__);
    if (multiTouchPoints) multiTouchPoints->set(touchKey(*event), event);
    ++numTouches;
    if (roxAgent) roxAgent->touchBegin(event->touchPointID, event->stageX, event->stageY);
}

void Input::onTouchMove(const std::shared_ptr<fw::TouchEvent>& event) {
    if (!event) return;
    walkEngineListeners(&Engine::whenMTDragListeners, {event}, "onTouchMove", __LINE__);
    // Replaces the entry of this touch with its latest event. The count stays, and roxAgent is not
    // told of moves.
    if (multiTouchPoints) multiTouchPoints->set(touchKey(*event), event);
}

void Input::onTouchEnd(const std::shared_ptr<fw::TouchEvent>& event) {
    if (!event) return;
    // As at the start, listeners come first: the ending touch is still in the map and counted
    // while they are walked.
    walkEngineListeners(&Engine::whenMTEndListeners, {event}, "onTouchEnd", __LINE__);
    if (multiTouchPoints) multiTouchPoints->remove(touchKey(*event));
    --numTouches;
    if (roxAgent) roxAgent->touchEnd(event->touchPointID, event->stageX, event->stageY);
}

void Input::onSwipe(const std::shared_ptr<fw::GestureEvent>& event) {
    // Without an event or a point in `extra`, swipeDirection keeps its earlier value.
    auto point = event ? event->extra.as<fw::Point>() : nullptr;
    if (!point) return;
    // The longer axis decides, and a tie counts as vertical: (30, -50) gives 2, (-40, 10) gives 0,
    // and (0, 0) gives 2.
    if (std::abs(point->y) >= std::abs(point->x)) {
        swipeDirection = point->y <= 0 ? 2 : 3;
    } else {
        swipeDirection = point->x <= 0 ? 0 : 1;
    }
}

}  // namespace com::tessary
