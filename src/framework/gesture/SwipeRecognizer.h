#pragma once
// Recognises swipes from touch tracks over a display object and sends
// "rox_gesture_swipe" to it, with the track's displacement (end minus start,
// window pixels) as a Point in the event's `extra`.
//
// A track is a swipe when the finger lifts at least MIN_DISTANCE from where
// it went down, within MAX_DURATION of going down; the path between does
// not matter. Only
// touches count: the mouse never swipes. Each finger is its own track.

#include "runtime/Object.h"

#include <functional>
#include <map>
#include <memory>

namespace fw {

class EventDispatcher;

class SwipeRecognizer : public rt::Object {
public:
    // The gestures to recognise, as bits; swipes are the only gesture.
    static constexpr int SWIPE = 2;
    static constexpr double MIN_DISTANCE = 30.0;   // pixels
    static constexpr double MAX_DURATION = 500.0;  // milliseconds
    using Clock = std::function<double()>;         // milliseconds

    // Listens to the target's "touchBegin" and "touchEnd" events (fields `touchPointID`, `stageX`, `stageY`). A null clock uses
    // a monotonic one.
    static std::shared_ptr<SwipeRecognizer> create(const std::shared_ptr<EventDispatcher>& target, int mode = SWIPE, Clock clock = {});

    SwipeRecognizer(const std::shared_ptr<EventDispatcher>& target, int mode, Clock clock);
    ~SwipeRecognizer() override;
    SwipeRecognizer(const SwipeRecognizer&) = delete;
    SwipeRecognizer& operator=(const SwipeRecognizer&) = delete;

    void touchBegin(int id, double x, double y);
    void touchEnd(int id, double x, double y);
    // Stops listening to the target.
    void detach();

private:
    struct Track {
        double x;
        double y;
        double time;
    };
    void attach();
    double now() const;

    std::weak_ptr<EventDispatcher> target_;
    int mode_;
    Clock clock_;
    std::map<int, Track> tracks_;
    rt::FunctionPtr onBegin_;
    rt::FunctionPtr onEnd_;
};

}  // namespace fw
