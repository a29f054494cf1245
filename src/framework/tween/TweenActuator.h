#pragma once
// One tween: numeric fields of a target moved by name from their values at
// creation to end values over a duration on the tween clock. Made by
// Actuate::tween, which advances it; the setters chain:
//
//   Actuate::tween(rect, 0.5, {{"alpha", 1.0}})->ease(Linear::easeNone()).onComplete(stop);

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class TweenActuator;
using TweenActuatorPtr = std::shared_ptr<TweenActuator>;
using TweenProperties = std::vector<std::pair<std::string, double>>;

// What a tween may be given when it is made. A tween of zero length ends
// inside the creating call, so its easing and handlers must come here to
// take part in that end; handlers chained afterwards run at the next advance.
struct TweenOptions {
    rt::Dynamic ease;  // null: the library's default
    rt::Dynamic onUpdate;
    std::vector<rt::Dynamic> onUpdateParams;
    rt::Dynamic onComplete;
    std::vector<rt::Dynamic> onCompleteParams;
    // Stop the same fields of the target's older tweens.
    bool overwrite = true;
};

class TweenActuator {
public:
    TweenActuator(rt::ObjectPtr target, double duration, const TweenProperties& properties, const TweenOptions& options, double now);
    // Made again for a new tween by Actuate, keeping its storage; `drop`
    // lets go of the target and handlers of an ended one nobody holds.
    void restart(rt::ObjectPtr target, double duration, const TweenProperties& properties, const TweenOptions& options, double now);
    void drop();

    // Easing: a callable taking progress k in [0, 1], giving eased progress.
    TweenActuator& ease(const rt::Dynamic& easing);
    TweenActuator& onUpdate(const rt::Dynamic& handler, std::vector<rt::Dynamic> params = {});
    TweenActuator& onComplete(const rt::Dynamic& handler, std::vector<rt::Dynamic> params = {});

    const rt::ObjectPtr& target() const { return target_; }
    double duration() const { return duration_; }
    bool hasField(const std::string& name) const;
    bool paused() const { return paused_; }
    bool active() const { return active_; }

    // The rest is driven by Actuate.
    // Moves the fields to the clock; false once the tween is over.
    bool advance(double now);
    // Writes the end values at once (zero-length tweens).
    void finishNow();
    // Drops these fields (all when `names` is null); with `complete` their
    // end values are written first. Returns whether fields remain.
    bool dropFields(const std::vector<std::string>* names, bool complete);
    // Drops the fields a newer tween of the same target takes over.
    bool dropFields(const TweenProperties& takenOver);
    void pause(double now);
    void resume(double now);
    void callUpdate();
    void callComplete();
    void deactivate() { active_ = false; }
    // Ended at creation, waiting for the next advance to run late handlers.
    bool finishedEarly() const { return finishedEarly_; }

private:
    struct Field {
        std::string name;
        double start = 0.0;
        double end = 0.0;
        // Found when the tween starts, or kept from the last tween of this
        // storage on a target of the same class: a write every step, and the
        // start read of a recycled actor's fade every life, skip the lookups.
        rt::FieldWriter writer;
        // Where the start is read from: the class's field or property
        // getter; neither reads by name.
        const rt::FieldInfo* readField = nullptr;
        const rt::MethodInfo* getter = nullptr;
        // The accessors' calls with plain numbers, where they have them.
        double (*getNumber)(rt::Object&) = nullptr;
        void (*setNumber)(rt::Object&, double) = nullptr;
    };
    double eased(double k) const;
    void findAccessors(Field& f) const;
    double readStart(const Field& f) const;
    void write(const Field& f, double value);

    rt::ObjectPtr target_;
    // The class the fields' accessors were found on.
    const rt::ClassInfo* targetClass_ = nullptr;
    double duration_;
    std::vector<Field> fields_;
    rt::Dynamic ease_;
    // The library's own easings run as plain curves; others are called.
    double (*curve_)(double) = nullptr;
    rt::Dynamic onUpdate_;
    std::vector<rt::Dynamic> onUpdateParams_;
    rt::Dynamic onComplete_;
    std::vector<rt::Dynamic> onCompleteParams_;
    // Whether they are callables, as only those are called.
    bool hasUpdate_ = false;
    bool hasComplete_ = false;
    double startTime_;
    double lastTime_;
    double pauseTime_ = 0.0;
    bool paused_ = false;
    bool active_ = true;
    bool finishedEarly_ = false;
    bool updateCalled_ = false;
    bool completeCalled_ = false;
};

}  // namespace fw
