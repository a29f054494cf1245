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
    Actuate::Clock clock;
    // The update's copy of the list, kept between steps with its capacity.
    std::vector<TweenActuatorPtr> updating;
    bool updateRunning = false;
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

void remove(const TweenActuatorPtr& tween) {
    tween->deactivate();
    auto& list = state().tweens;
    auto it = std::find(list.begin(), list.end(), tween);
    if (it != list.end()) list.erase(it);
}

// The running tweens of a target, in creation order.
std::vector<TweenActuatorPtr> tweensOf(const rt::ObjectPtr& target) {
    std::vector<TweenActuatorPtr> found;
    for (const auto& t : state().tweens) {
        if (t->target() == target) found.push_back(t);
    }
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
    for (std::size_t i = 0; i < st.tweens.size();) {
        TweenActuatorPtr& t = st.tweens[i];
        if (t->target() != target || !t->active() || t->dropFields(all ? nullptr : &names, false)) {
            ++i;
            continue;
        }
        t->deactivate();
        TweenActuatorPtr ended = std::move(t);
        st.tweens.erase(st.tweens.begin() + static_cast<std::ptrdiff_t>(i));
        if (ended.use_count() == 1 && st.spare.size() < MOST_SPARE) {
            ended->drop();
            st.spare.push_back(std::move(ended));
        }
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
        for (std::size_t i = 0; i < st.tweens.size();) {
            TweenActuatorPtr& older = st.tweens[i];
            // An ended zero-length tween keeps only its late handlers.
            if (older->target() != target || older->finishedEarly() || older->dropFields(properties)) {
                ++i;
                continue;
            }
            older->deactivate();
            TweenActuatorPtr ended = std::move(older);
            st.tweens.erase(st.tweens.begin() + static_cast<std::ptrdiff_t>(i));
            if (ended.use_count() == 1 && st.spare.size() < MOST_SPARE) {
                ended->drop();
                st.spare.push_back(std::move(ended));
            }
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
    state().tweens.push_back(actuator);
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
    auto& list = state().tweens;
    if (std::none_of(list.begin(), list.end(), [&](const TweenActuatorPtr& t) { return t->target() == target; })) return;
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
    auto named = [&](const rt::Object* t) { return t && std::find(targets.begin(), targets.end(), t) != targets.end(); };
    State& st = state();
    for (std::size_t i = 0; i < st.tweens.size();) {
        TweenActuatorPtr& t = st.tweens[i];
        if (!named(t->target().get())) {
            ++i;
            continue;
        }
        t->deactivate();
        TweenActuatorPtr ended = std::move(t);
        st.tweens.erase(st.tweens.begin() + static_cast<std::ptrdiff_t>(i));
        if (ended.use_count() == 1 && st.spare.size() < MOST_SPARE) {
            ended->drop();
            st.spare.push_back(std::move(ended));
        }
    }
}

void Actuate::reset() {
    auto dropped = std::move(state().tweens);
    state().tweens.clear();
    state().spare.clear();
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
        }
    } release{st, outer};
    if (outer) st.updateRunning = true;
    for (auto& t : current) {
        if (!t->active()) continue;
        if (t->finishedEarly()) {
            remove(t);
            t->advance(now);
        } else {
            if (t->advance(now)) continue;
            // The end values are written and onUpdate ran; completion comes last.
            remove(t);
            t->callComplete();
        }
        // Held by this walk alone, it is spare (not when nested: the outer
        // walk may still hold it).
        if (outer && t.use_count() == 1 && !t->active() && st.spare.size() < MOST_SPARE) {
            t->drop();
            st.spare.push_back(std::move(t));
        }
    }
}

void Actuate::setClock(Clock clock) { state().clock = std::move(clock); }

double Actuate::getTime() { return state().clock ? state().clock() : monotonicSeconds(); }

int Actuate::tweenCount(const rt::ObjectPtr& target) {
    if (!target) return static_cast<int>(state().tweens.size());
    return static_cast<int>(tweensOf(target).size());
}

}  // namespace fw
