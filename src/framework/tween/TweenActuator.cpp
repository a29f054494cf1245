#include "framework/tween/TweenActuator.h"

#include "framework/tween/Expo.h"
#include "framework/tween/Linear.h"
#include "framework/tween/Quad.h"
#include "runtime/ArgumentLoan.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/NumberAccessors.h"
#include "runtime/Object.h"

#include <algorithm>

namespace fw {

namespace {

void callHandler(const rt::Dynamic& handler, const std::vector<rt::Dynamic>& params) {
    if (auto fn = handler.asFunction()) {
        std::vector<rt::Dynamic> args = params;
        fn->call(args);
    }
}

// The plain curve of one of the library's easings (null easing: the
// default), null for any other callable.
double (*curveOf(const rt::Dynamic& easing))(double) {
    if (!easing.isFunction()) return &Expo::out;
    // Told apart by the object alone: every fade asks, and no share is taken.
    const rt::Object* fn = easing.objectValue().get();
    if (fn == Linear::easeNone().objectValue().get()) return &Linear::none;
    if (fn == Expo::easeOut().objectValue().get()) return &Expo::out;
    if (fn == Quad::easeOut().objectValue().get()) return &Quad::out;
    if (fn == Quad::easeInOut().objectValue().get()) return &Quad::inOut;
    return nullptr;
}

// Whether two easings are the same: a tween made again for a fade keeps
// its easing and curve without a copy.
bool sameEasing(const rt::Dynamic& a, const rt::Dynamic& b) {
    if (a.isObject() && b.isObject()) return a.objectValue() == b.objectValue();
    return a.isNull() && b.isNull();
}

// One of the library's own easings, which live as long as the program.
bool libraryEasing(const rt::Dynamic& easing) {
    if (!easing.isObject()) return false;
    const rt::Object* fn = easing.objectValue().get();
    return fn == Linear::easeNone().objectValue().get() || fn == Expo::easeOut().objectValue().get() ||
           fn == Quad::easeOut().objectValue().get() || fn == Quad::easeInOut().objectValue().get();
}

[[gnu::noinline]] void copyHandlerOver(rt::Dynamic& to, const rt::Dynamic& from, std::vector<rt::Dynamic>& params, const std::vector<rt::Dynamic>& fromParams) {
    to = from;
    params = fromParams;
}

// A handler and its parameters copied, skipping what is empty on both
// sides (a tween made again for a fade has neither); whether it is called.
bool copyHandler(rt::Dynamic& to, const rt::Dynamic& from, std::vector<rt::Dynamic>& params, const std::vector<rt::Dynamic>& fromParams) {
    if (to.isNull() && from.isNull() && params.empty() && fromParams.empty()) return false;
    copyHandlerOver(to, from, params, fromParams);
    return !to.isNull() && to.isFunction();
}

}  // namespace

TweenActuator::TweenActuator(rt::ObjectPtr target, double duration, const TweenProperties& properties, const TweenOptions& options,
                             double now) {
    restart(std::move(target), duration, properties, options, now);
}

void TweenActuator::restart(rt::ObjectPtr target, double duration, const TweenProperties& properties, const TweenOptions& options,
                            double now) {
    target_ = std::move(target);
    self_ = target_.get();
    duration_ = duration;
    if (!sameEasing(ease_, options.ease)) {
        ease_ = options.ease;
        curve_ = curveOf(ease_);
    }
    hasUpdate_ = copyHandler(onUpdate_, options.onUpdate, onUpdateParams_, options.onUpdateParams);
    hasComplete_ = copyHandler(onComplete_, options.onComplete, onCompleteParams_, options.onCompleteParams);
    startTime_ = lastTime_ = now;
    pauseTime_ = 0.0;
    paused_ = finishedEarly_ = updateCalled_ = completeCalled_ = false;
    active_ = true;
    const rt::ClassInfo* cls = self_->getClass();
    const bool sameClass = cls == targetClass_;
    targetClass_ = cls;
    // The fields are made again in place: one of the same name at the same
    // place keeps its accessors when the class is the same.
    std::size_t count = 0;
    for (const auto& [name, end] : properties) {
        const auto made = fields_.begin() + static_cast<std::ptrdiff_t>(count);
        auto same = std::find_if(fields_.begin(), made, [&key = name](const Field& f) { return f.name == key; });
        if (same != made) {
            // Read all the same, as every named field's start is.
            self_->getFieldByName(name);
            lane(static_cast<std::size_t>(same - fields_.begin())).end = end;
            continue;
        }
        if (count == fields_.size()) setFieldCount(count + 1);
        Field& f = fields_[count];
        Lane& l = lane(count++);
        if (!sameClass || f.name != name) {
            f.name = name;
            findAccessors(f, l);
        }
        l.start = readStart(f);
        l.end = end;
    }
    if (count != fields_.size()) {
        setFieldCount(count);
    } else {
        fieldCount_ = static_cast<std::uint32_t>(count);
    }
    noteSetters();
}

void TweenActuator::noteSetters() {
    numbersOnly_ = true;
    for (std::size_t i = 0; i < fieldCount_; ++i) numbersOnly_ = numbersOnly_ && lane(i).setNumber;
    noteQuiet();
}

void TweenActuator::noteQuiet() { quiet_ = numbersOnly_ && curve_ && !hasUpdate_ && !finishedEarly_; }

void TweenActuator::setFieldCount(std::size_t n) {
    // Mostly as many as the last tween of this storage had.
    if (n != fields_.size()) fields_.resize(n);
    if (const std::size_t more = n > INLINE_LANES ? n - INLINE_LANES : 0; more != moreLanes_.size()) moreLanes_.resize(more);
    fieldCount_ = static_cast<std::uint32_t>(n);
}

template <class Keep>
bool TweenActuator::keepFields(Keep keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < fieldCount_; ++i) {
        if (!keep(fields_[i])) continue;
        if (kept != i) {
            fields_[kept] = std::move(fields_[i]);
            lane(kept) = lane(i);
        }
        ++kept;
    }
    setFieldCount(kept);
    noteSetters();
    return kept > 0;
}

void TweenActuator::drop() {
    target_ = nullptr;
    self_ = nullptr;
    // The library's easings live as long as the program and stay for the
    // next tween; any other goes now.
    if (!ease_.isNull() && !libraryEasing(ease_)) {
        ease_ = rt::Dynamic();
        curve_ = curveOf(ease_);
    }
    if (!onUpdate_.isNull()) onUpdate_ = rt::Dynamic();
    if (!onComplete_.isNull()) onComplete_ = rt::Dynamic();
    onUpdateParams_.clear();
    onCompleteParams_.clear();
    hasUpdate_ = hasComplete_ = false;
    active_ = false;
}

TweenActuator& TweenActuator::ease(const rt::Dynamic& easing) {
    ease_ = easing;
    curve_ = curveOf(ease_);
    noteQuiet();
    return *this;
}

TweenActuator& TweenActuator::onUpdate(const rt::Dynamic& handler, std::vector<rt::Dynamic> params) {
    onUpdate_ = handler;
    onUpdateParams_ = std::move(params);
    hasUpdate_ = onUpdate_.isFunction();
    noteQuiet();
    return *this;
}

TweenActuator& TweenActuator::onComplete(const rt::Dynamic& handler, std::vector<rt::Dynamic> params) {
    onComplete_ = handler;
    onCompleteParams_ = std::move(params);
    hasComplete_ = onComplete_.isFunction();
    return *this;
}

bool TweenActuator::hasField(const std::string& name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.name == name; });
}

double TweenActuator::eased(double k) const {
    if (curve_) return curve_(k);
    const rt::Dynamic& fn = ease_.isFunction() ? ease_ : Expo::easeOut();
    // Every running tween eases every step.
    static rt::ArgumentLoan::Spare spare;
    rt::ArgumentLoan args(spare, {rt::Dynamic(k)});
    return fn.asFunction()->call(args.list()).toFloat();
}

void TweenActuator::findAccessors(Field& f, Lane& l) const {
    f.writer = self_->findWriter(f.name);
    l.setNumber = rt::NumberAccessors::setterOf(f.writer.setter);
    f.readField = nullptr;
    f.getter = nullptr;
    f.getNumber = nullptr;
    // An object with names of its own (a record) writes them by name too;
    // so does an unknown name.
    const rt::ClassInfo* cls = f.writer ? self_->getClass() : nullptr;
    if (!cls) return;
    // As a read by name with property access finds them; a method's name
    // reads as a new callable, by name.
    if ((f.readField = cls->findField(f.name)) || cls->findMethod(f.name)) return;
    if (const rt::MethodInfo* getter = cls->findMethod("get_" + f.name); getter && getter->arity == 0) {
        f.getter = getter;
        f.getNumber = rt::NumberAccessors::getterOf(getter);
    }
}

double TweenActuator::readStart(const Field& f) const {
    if (f.getNumber) return f.getNumber(*self_);
    if (f.readField) return f.readField->get(*self_).toFloat();
    if (f.getter) {
        std::vector<rt::Dynamic> none;
        return f.getter->invoke(self_, none).toFloat();
    }
    return self_->getFieldByName(f.name).toFloat();
}

void TweenActuator::writeByName(std::size_t i, double value) { self_->setField(fields_[i].writer, fields_[i].name, rt::Dynamic(value)); }

void TweenActuator::writeEnds() {
    for (std::size_t i = 0; i < fieldCount_; ++i) write(i, lane(i).end);
}

bool TweenActuator::finishLate() {
    if (!updateCalled_) callUpdate();
    if (!completeCalled_) callComplete();
    return false;
}

bool TweenActuator::end() {
    writeEnds();
    callUpdate();
    return false;
}

void TweenActuator::finishNow() {
    writeEnds();
    finishedEarly_ = true;
    quiet_ = false;
}

bool TweenActuator::dropFields(const std::vector<std::string>* names, bool complete) {
    auto named = [&](const Field& f) { return !names || std::find(names->begin(), names->end(), f.name) != names->end(); };
    if (complete) {
        for (std::size_t i = 0; i < fieldCount_; ++i) {
            if (named(fields_[i])) write(i, lane(i).end);
        }
    }
    return keepFields([&](const Field& f) { return !named(f); });
}

bool TweenActuator::dropFields(const TweenProperties& takenOver) {
    auto taken = [&](const Field& f) {
        return std::any_of(takenOver.begin(), takenOver.end(), [&](const auto& p) { return p.first == f.name; });
    };
    return keepFields([&](const Field& f) { return !taken(f); });
}

void TweenActuator::pause(double now) {
    if (paused_) return;
    paused_ = true;
    pauseTime_ = now;
}

void TweenActuator::resume(double now) {
    if (!paused_) return;
    paused_ = false;
    startTime_ += now - pauseTime_;
    lastTime_ += now - pauseTime_;
}

void TweenActuator::runUpdate() { callHandler(onUpdate_, onUpdateParams_); }

void TweenActuator::callComplete() {
    completeCalled_ = true;
    if (hasComplete_) callHandler(onComplete_, onCompleteParams_);
}

}  // namespace fw
