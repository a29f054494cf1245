/*
 * Turns touch pairs into swipe events. Attaching puts two closures on the target; they pull id and
 * position out of each touch event and call touchBegin or touchEnd. The first stores a start point
 * and time per finger in `tracks_`, the second takes that entry out and, if it was far and quick
 * enough, dispatches to the same target. The target is held weakly as well, so neither side keeps
 * the other alive.
 */
#include "framework/gesture/SwipeRecognizer.h"

#include "framework/events/EventDispatcher.h"
#include "framework/geom/Point.h"
#include "framework/gesture/GestureEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

#include <chrono>
#include <cmath>

namespace fw {

namespace {

const std::string TOUCH_BEGIN = "touchBegin";
const std::string TOUCH_END = "touchEnd";

using Handler = void (SwipeRecognizer::*)(int, double, double);

// A listener that reads the touch fields by name and forwards them, holding
// the recognizer weakly so the target never keeps it alive.
rt::FunctionPtr forwarder(const std::string& name, const std::weak_ptr<SwipeRecognizer>& self, Handler handler) {
    return rt::makeClosure(name, 1, [self, handler](std::vector<rt::Dynamic>& args) {
        auto recognizer = self.lock();
        auto event = args[0].as<rt::Object>();
        // The closure can outlive the recognizer or be handed something that isn't an object;
        // either way the touch is ignored.
        if (!recognizer || !event) return rt::Dynamic();
        const int id = event->getFieldByName("touchPointID").toInt();
        const double x = event->getFieldByName("stageX").toFloat();
        const double y = event->getFieldByName("stageY").toFloat();
        ((*recognizer).*handler)(id, x, y);
        return rt::Dynamic();
    });
}

}  // namespace

// Attaching needs shared_from_this, which works only once a shared_ptr owns the object, so it
// can't move into the constructor.
std::shared_ptr<SwipeRecognizer> SwipeRecognizer::create(const std::shared_ptr<EventDispatcher>& target, int mode, Clock clock) {
    auto recognizer = std::make_shared<SwipeRecognizer>(target, mode, std::move(clock));
    recognizer->attach();
    return recognizer;
}

SwipeRecognizer::SwipeRecognizer(const std::shared_ptr<EventDispatcher>& target, int mode, Clock clock)
    : target_(target), mode_(mode), clock_(std::move(clock)) {}

SwipeRecognizer::~SwipeRecognizer() { detach(); }

void SwipeRecognizer::attach() {
    auto target = target_.lock();
    if (!target) return;
    auto self = std::static_pointer_cast<SwipeRecognizer>(shared_from_this());
    onBegin_ = forwarder("onTouchBegin", self, &SwipeRecognizer::touchBegin);
    onEnd_ = forwarder("onTouchEnd", self, &SwipeRecognizer::touchEnd);
    target->addEventListener(TOUCH_BEGIN, onBegin_);
    target->addEventListener(TOUCH_END, onEnd_);
}

void SwipeRecognizer::detach() {
    if (auto target = target_.lock()) {
        // Removal passes the same closure objects that attach registered, which is why they are
        // kept as fields.
        if (onBegin_) target->removeEventListener(TOUCH_BEGIN, onBegin_);
        if (onEnd_) target->removeEventListener(TOUCH_END, onEnd_);
    }
    target_.reset();
    tracks_.clear();
}

double SwipeRecognizer::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SwipeRecognizer::touchBegin(int id, double x, double y) { tracks_[id] = Track{x, y, now()}; }

void SwipeRecognizer::touchEnd(int id, double x, double y) {
    auto it = tracks_.find(id);
    if (it == tracks_.end()) return;
    // Copied because the erase below invalidates the iterator. Erasing ahead of the tests means a
    // rejected touch leaves no track behind.
    const Track start = it->second;
    tracks_.erase(it);
    if ((mode_ & SWIPE) == 0) return;
    const double dx = x - start.x;
    const double dy = y - start.y;
    // Both limits are inclusive: a move of (18, 24) measures exactly 30 and counts, as does a lift
    // after exactly 500 ms.
    if (std::hypot(dx, dy) < MIN_DISTANCE || now() - start.time > MAX_DURATION) return;
    auto target = target_.lock();
    if (!target) return;
    target->dispatchEvent(std::make_shared<GestureEvent>(GestureEvent::GESTURE_SWIPE, rt::Dynamic(std::make_shared<Point>(dx, dy))));
}

static const bool registered = rt::ClassBuilder<SwipeRecognizer>("fw.gesture.SwipeRecognizer").noConstructor().done();

}  // namespace fw
