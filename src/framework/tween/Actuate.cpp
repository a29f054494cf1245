#include "framework/tween/Actuate.h"

#include "runtime/Array.h"
#include "runtime/Record.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace fw {

namespace {

struct State {
    std::vector<TweenActuatorPtr> tweens;
    // The tweens' targets, in the same order: a look for one target's
    // tweens reads this short list rather than every tween.
    std::vector<const rt::Object*> targets;
    Actuate::Clock clock;
    // The update's copy of the list, kept between steps with its capacity.
    std::vector<TweenActuatorPtr> updating;
    bool updateRunning = false;
    // Tweens an update ended stay in the list, stopped, until it is over:
    // one sweep then rather than a shift of the list for each. Every walk
    // of the list passes over stopped tweens.
    std::size_t retired = 0;
    // Ended tweens nobody else held, made again by the next tween: a
    // recycled actor's short fade every life costs no allocation.
    std::vector<TweenActuatorPtr> spare;
};

constexpr std::size_t MOST_SPARE = 256;

State& state() {
    static State s;
    return s;
}

double monotonicSeconds() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

void add(const TweenActuatorPtr& tween) {
    state().tweens.push_back(tween);
    state().targets.push_back(tween->target().get());
}

// The index of the target's first tween from `from` on; the count when none.
std::size_t nextOf(const rt::Object* target, std::size_t from) {
    const auto& targets = state().targets;
    return static_cast<std::size_t>(std::find(targets.begin() + static_cast<std::ptrdiff_t>(from), targets.end(), target) - targets.begin());
}

// Takes the tween at `i` out of the list, stopped.
TweenActuatorPtr takeAt(std::size_t i) {
    State& st = state();
    TweenActuatorPtr t = std::move(st.tweens[i]);
    t->deactivate();
    st.tweens.erase(st.tweens.begin() + static_cast<std::ptrdiff_t>(i));
    st.targets.erase(st.targets.begin() + static_cast<std::ptrdiff_t>(i));
    return t;
}

// An ended tween nobody else holds is made again by a later tween.
void spareIfFree(TweenActuatorPtr ended) {
    State& st = state();
    if (ended.use_count() == 1 && st.spare.size() < MOST_SPARE) {
        ended->drop();
        st.spare.push_back(std::move(ended));
    }
}

// Ended by an update: out of the list when the update is over.
void retire(const TweenActuatorPtr& tween) {
    if (!tween->active()) return;
    tween->deactivate();
    ++state().retired;
}

// Drops the retired tweens, keeping the order; those nobody else holds
// become spare.
void sweep() {
    State& st = state();
    if (st.retired == 0) return;
    st.retired = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < st.tweens.size(); ++i) {
        if (!st.tweens[i]->active()) {
            spareIfFree(std::move(st.tweens[i]));
            continue;
        }
        if (kept != i) {
            st.tweens[kept] = std::move(st.tweens[i]);
            st.targets[kept] = st.targets[i];
        }
        ++kept;
    }
    st.tweens.resize(kept);
    st.targets.resize(kept);
}

void remove(const TweenActuatorPtr& tween) {
    tween->deactivate();
    auto& list = state().tweens;
    auto it = std::find(list.begin(), list.end(), tween);
    if (it != list.end()) takeAt(static_cast<std::size_t>(it - list.begin()));
}

// The running tweens of a target, in creation order.
std::vector<TweenActuatorPtr> tweensOf(const rt::ObjectPtr& target) {
    std::vector<TweenActuatorPtr> found;
    const State& st = state();
    for (std::size_t i = nextOf(target.get(), 0); i < st.tweens.size(); i = nextOf(target.get(), i + 1))
        if (st.tweens[i]->active()) found.push_back(st.tweens[i]);
    return found;
}

// The property names a stop names: one text, a list of them, or a record's
// fields; nothing for all.
void readNames(const rt::Dynamic& properties, std::vector<std::string>& names) {
    if (properties.isString()) {
        names.push_back(properties.stringValue());
    } else if (auto list = properties.asArray()) {
        for (const auto& item : list->items()) names.push_back(item.toString());
    } else if (auto record = properties.as<rt::Record>()) {
        names = record->fields();
    }
}

// A stop that writes nothing and runs no handler trims the list in place,
// with one list of names for every such stop (a recycle stops its actor's
// tweens every life). Ended tweens nobody else holds become spare.
void stopQuietly(const rt::ObjectPtr& target, const rt::Dynamic& properties) {
    static std::vector<std::string> names;
    names.clear();
    const bool all = properties.isNull();
    readNames(properties, names);
    State& st = state();
    for (std::size_t i = nextOf(target.get(), 0); i < st.tweens.size(); i = nextOf(target.get(), i)) {
        TweenActuatorPtr& t = st.tweens[i];
        if (!t->active() || t->dropFields(all ? nullptr : &names, false)) {
            ++i;
            continue;
        }
        spareIfFree(takeAt(i));
    }
}

}  // namespace

TweenActuatorPtr Actuate::tween(const rt::ObjectPtr& target, double seconds, const TweenProperties& properties, const TweenOptions& options) {
    if (!target) return nullptr;
    TweenActuatorPtr actuator;
    if (auto& spare = state().spare; !spare.empty()) {
        actuator = std::move(spare.back());
        spare.pop_back();
        actuator->restart(target, seconds, properties, options, getTime());
    } else {
        actuator = std::make_shared<TweenActuator>(target, seconds, properties, options, getTime());
    }
    if (options.overwrite) {
        // In place: no list of the older tweens nor of the names is made,
        // and an older tween left with no field becomes spare.
        State& st = state();
        for (std::size_t i = nextOf(target.get(), 0); i < st.tweens.size(); i = nextOf(target.get(), i)) {
            TweenActuatorPtr& older = st.tweens[i];
            // An ended zero-length tween keeps only its late handlers.
            if (!older->active() || older->finishedEarly() || older->dropFields(properties)) {
                ++i;
                continue;
            }
            spareIfFree(takeAt(i));
        }
    }
    if (seconds <= 0) {
        actuator->finishNow();
        const bool handlersGiven = options.onComplete.isFunction();
        if (options.onUpdate.isFunction()) actuator->callUpdate();
        if (handlersGiven) {
            actuator->callComplete();
            actuator->deactivate();
            return actuator;
        }
    }
    add(actuator);
    return actuator;
}

TweenActuatorPtr Actuate::tween(const rt::ObjectPtr& target, double seconds, const rt::RecordPtr& properties, const TweenOptions& options) {
    TweenProperties props;
    if (properties) {
        for (const auto& [name, value] : properties->entries()) props.emplace_back(name, value.toFloat());
    }
    return tween(target, seconds, props, options);
}

void Actuate::stop(const rt::ObjectPtr& target, const rt::Dynamic& properties, bool complete, bool sendEvent) {
    if (!target) return;
    if (nextOf(target.get(), 0) == state().tweens.size()) return;
    if (!complete && !sendEvent) {
        stopQuietly(target, properties);
        return;
    }
    const std::vector<TweenActuatorPtr> running = tweensOf(target);
    std::vector<std::string> names;
    const bool all = properties.isNull();
    readNames(properties, names);
    for (const auto& t : running) {
        if (!t->active()) continue;
        if (t->dropFields(all ? nullptr : &names, complete)) continue;
        if (complete) t->callUpdate();
        remove(t);
        if (sendEvent) t->callComplete();
    }
}

void Actuate::pause(const rt::ObjectPtr& target) {
    const double now = getTime();
    for (const auto& t : tweensOf(target)) t->pause(now);
}

void Actuate::resume(const rt::ObjectPtr& target) {
    const double now = getTime();
    for (const auto& t : tweensOf(target)) t->resume(now);
}

void Actuate::unload(const rt::ObjectPtr& target) {
    if (target) unload({target.get()});
}

void Actuate::unload(std::initializer_list<const rt::Object*> targets) {
    State& st = state();
    for (const rt::Object* target : targets) {
        if (!target) continue;
        for (std::size_t i = nextOf(target, 0); i < st.tweens.size(); i = nextOf(target, i)) {
            if (st.tweens[i]->active()) {
                spareIfFree(takeAt(i));
            } else {
                ++i;
            }
        }
    }
}

void Actuate::reset() {
    auto dropped = std::move(state().tweens);
    state().tweens.clear();
    state().targets.clear();
    state().spare.clear();
    state().retired = 0;
    for (const auto& t : dropped) t->deactivate();
}

void Actuate::update() {
    const double now = getTime();
    // Only the tweens that exist now; handlers may add, stop or drop tweens.
    // The copy goes into storage kept between steps (a nested update, from
    // a handler, makes its own).
    State& st = state();
    std::vector<TweenActuatorPtr> nested;
    const bool outer = !st.updateRunning;
    std::vector<TweenActuatorPtr>& current = outer ? st.updating : nested;
    current.assign(st.tweens.begin(), st.tweens.end());
    struct Release {
        State& st;
        bool outer;
        ~Release() {
            if (!outer) return;
            st.updating.clear();
            st.updateRunning = false;
            sweep();
        }
    } release{st, outer};
    if (outer) st.updateRunning = true;
    for (auto& t : current) {
        if (!t->active()) continue;
        if (t->finishedEarly()) {
            retire(t);
            t->advance(now);
        } else {
            if (t->advance(now)) continue;
            // The end values are written and onUpdate ran; completion comes last.
            retire(t);
            t->callComplete();
        }
    }
}

void Actuate::setClock(Clock clock) { state().clock = std::move(clock); }

double Actuate::getTime() { return state().clock ? state().clock() : monotonicSeconds(); }

int Actuate::tweenCount(const rt::ObjectPtr& target) {
    if (!target) return static_cast<int>(state().tweens.size() - state().retired);
    return static_cast<int>(tweensOf(target).size());
}

}  // namespace fw
