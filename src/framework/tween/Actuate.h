#pragma once
// The tween engine. It never runs by itself: the owner advances it with
// update(), and its clock is replaceable (the engine installs its own game
// time). Tweens advance in creation order; one made during an advance first
// moves at the next.

#include "framework/tween/TweenActuator.h"
#include "runtime/Dynamic.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace fw {

class Actuate {
public:
    using Clock = std::function<double()>;

    // A tween of `properties` (field name to end value) over `seconds`.
    // Zero or fewer seconds: the end values are written now, older tweens of
    // those fields stop, and the handlers of `options` run before returning.
    static TweenActuatorPtr tween(const rt::ObjectPtr& target, double seconds, const TweenProperties& properties,
                                  const TweenOptions& options = {});
    // The same with the end values in a record's fields.
    static TweenActuatorPtr tween(const rt::ObjectPtr& target, double seconds, const rt::RecordPtr& properties,
                                  const TweenOptions& options = {});

    // Stops the target's tweens: all their fields when `properties` is null,
    // else the fields named by a text, a list of texts or a record's field
    // names. `complete` writes the end values; `sendEvent` then runs the
    // completion handler of each tween that ended.
    static void stop(const rt::ObjectPtr& target, const rt::Dynamic& properties = rt::Dynamic(), bool complete = false,
                     bool sendEvent = false);
    // Paused tweens stand still; resuming shifts their start by the paused
    // time, so they go on from where they stood.
    static void pause(const rt::ObjectPtr& target);
    static void resume(const rt::ObjectPtr& target);
    // Forgets every tween of the target without completing it.
    static void unload(const rt::ObjectPtr& target);
    // The same for several targets in one walk of the list (an actor and
    // its position and angle proxies, every recycle); null ones are skipped.
    static void unload(std::initializer_list<const rt::Object*> targets);
    // Forgets every tween.
    static void reset();

    // Advances every tween to the clock.
    static void update();

    // Seconds. Defaults to a monotonic clock.
    static void setClock(Clock clock);
    static double getTime();

    // Running tweens, of one target or (null) of all.
    static int tweenCount(const rt::ObjectPtr& target = nullptr);
};

}  // namespace fw
