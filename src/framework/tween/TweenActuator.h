#pragma once
// One tween: numeric fields of a target moved by name from their values at
// creation to end values over a duration on the tween clock. Made by
// Actuate::tween, which advances it; the setters chain:
//
//   Actuate::tween(rect, 0.5, {{"alpha", 1.0}})->ease(Linear::easeNone()).onComplete(stop);

#include "framework/tween/Linear.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <algorithm>
#include <cstdint>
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
    bool advance(double now) {
        if (finishedEarly_) return finishLate();
        if (paused_ || now == lastTime_) return true;
        lastTime_ = now;
        const double k = duration_ > 0 ? (now - startTime_) / duration_ : 1.0;
        if (k >= 1.0) return end();
        const double e = curve_ == &Linear::none ? std::max(0.0, k) : curve_ ? curve_(std::max(0.0, k)) : eased(std::max(0.0, k));
        for (std::size_t i = 0; i < fieldCount_; ++i) {
            const Lane& l = lane(i);
            write(i, l.start + (l.end - l.start) * e);
        }
        callUpdate();
        return true;
    }
    // Writes the end values at once (zero-length tweens).
    void finishNow();
    // Drops these fields (all when `names` is null); with `complete` their
    // end values are written first. Returns whether fields remain.
    bool dropFields(const std::vector<std::string>* names, bool complete);
    // Drops the fields a newer tween of the same target takes over.
    bool dropFields(const TweenProperties& takenOver);
    void pause(double now);
    void resume(double now);
    void callUpdate() {
        updateCalled_ = true;
        // Most tweens have no handler: no call and no pointer copy.
        if (hasUpdate_) runUpdate();
    }
    void callComplete();
    void deactivate() { active_ = false; }
    // Ended at creation, waiting for the next advance to run late handlers.
    bool finishedEarly() const { return finishedEarly_; }
    // Whether a step runs nothing but the library's curves and setters of
    // plain numbers: no handler, script easing or write by name that could
    // read what the writes change.
    bool quiet() const { return quiet_; }

private:
    using Setter = void (*)(rt::Object&, double);
    // What a step reads of a field: kept inline for the first fields (a
    // fade has one, a glide two), so a running tween's step reads one
    // block of memory besides its target.
    struct Lane {
        double start = 0.0;
        double end = 0.0;
        // The setter's call with a plain number; null writes by name.
        Setter setNumber = nullptr;
    };
    static constexpr std::size_t INLINE_LANES = 2;
    // The rest of a field, read when the tween starts and by the stops.
    struct Field {
        std::string name;
        // Found when the tween starts, or kept from the last tween of this
        // storage on a target of the same class: a write every step, and the
        // start read of a recycled actor's fade every life, skip the lookups.
        rt::FieldWriter writer;
        // Where the start is read from: the class's field or property
        // getter; neither reads by name.
        const rt::FieldInfo* readField = nullptr;
        const rt::MethodInfo* getter = nullptr;
        // The getter's call with a plain number, where it has one.
        double (*getNumber)(rt::Object&) = nullptr;
    };
    Lane& lane(std::size_t i) { return i < INLINE_LANES ? lanes_[i] : moreLanes_[i - INLINE_LANES]; }
    // Field i's lane is lane(i), for as many fields as `fields_` has.
    void setFieldCount(std::size_t n);
    void noteSetters();
    void noteQuiet();
    // Keeps the fields (and their lanes) `keep` says yes to, in order;
    // whether any is left.
    template <class Keep>
    bool keepFields(Keep keep);
    double eased(double k) const;
    void findAccessors(Field& f, Lane& l) const;
    double readStart(const Field& f) const;
    void write(std::size_t i, double value) {
        if (const Setter set = lane(i).setNumber) {
            set(*self_, value);
        } else {
            writeByName(i, value);
        }
    }
    // Out of the step's way: most fields have a setter of plain numbers.
    void writeByName(std::size_t i, double value);
    // The rarer ends of a step: late handlers of a tween ended at its
    // start, and the end values.
    bool finishLate();
    bool end();
    void runUpdate();
    void writeEnds();

    // The step's state first, together.
    rt::Object* self_ = nullptr;  // target_, observed
    double (*curve_)(double) = nullptr;  // the library's own easings run as plain curves; others are called
    double startTime_ = 0.0;
    double lastTime_ = 0.0;
    double duration_ = 0.0;
    std::uint32_t fieldCount_ = 0;
    bool paused_ = false;
    bool active_ = true;
    bool finishedEarly_ = false;
    bool hasUpdate_ = false;  // whether onUpdate is a callable, as only those are called
    bool updateCalled_ = false;
    bool numbersOnly_ = false;  // every field has a setter of plain numbers
    bool quiet_ = false;
    Lane lanes_[INLINE_LANES];
    std::vector<Lane> moreLanes_;

    rt::ObjectPtr target_;
    // The class the fields' accessors were found on.
    const rt::ClassInfo* targetClass_ = nullptr;
    std::vector<Field> fields_;
    rt::Dynamic ease_;
    rt::Dynamic onUpdate_;
    std::vector<rt::Dynamic> onUpdateParams_;
    rt::Dynamic onComplete_;
    std::vector<rt::Dynamic> onCompleteParams_;
    bool hasComplete_ = false;
    bool completeCalled_ = false;
    double pauseTime_ = 0.0;
};

}  // namespace fw
