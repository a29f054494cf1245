#include "framework/tween/Actuate.h"

#include "framework/display/ChangeStamps.h"
#include "runtime/Array.h"
#include "runtime/OpenHashMap.h"
#include "runtime/Record.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace fw {

namespace {

struct State {
    std::vector<TweenActuatorPtr> tweens;
    // The tweens' targets, in the same order, null where a tween ended
    // during an update: a look for one target's tweens reads this short
    // list rather than every tween.
    std::vector<const rt::Object*> targets;
    // How many running tweens each target has in the list: a target with
    // none (a recycled actor, a fade's first tween) is not looked for.
    rt::OpenHashMap<const rt::Object*, std::size_t> listed{64};
    Actuate::Clock clock;
    // Updates running, nested ones included. Meanwhile the list only grows:
    // tweens that end or are stopped stay in it, stopped and passed over
    // by every walk, until one sweep when the outermost update is over.
    int updates = 0;
    std::size_t retired = 0;
    // Counted by reset, which an update's walk stops at; what a reset
    // during an update dropped is kept until the update is over.
    unsigned resets = 0;
    std::vector<TweenActuatorPtr> dropped;
    // Ended tweens nobody else held, made again by the next tween: a
    // recycled actor's short fade every life costs no allocation.
    std::vector<TweenActuatorPtr> spare;
};

// Pooled actors fade in waves (300 sparkles made in one step, faded
// together and recycled together, each recycle's fade back to opaque
// after): a wave's tweens all serve the next.
constexpr std::size_t MOST_SPARE = 1024;

State& state() {
    static State s;
    return s;
}

double monotonicSeconds() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

void add(const TweenActuatorPtr& tween) {
    State& st = state();
    const rt::Object* target = tween->target().get();
    st.tweens.push_back(tween);
    st.targets.push_back(target);
    ++*st.listed.insert(target, 0).first;
}

void unlist(State& st, const rt::Object* target) {
    if (std::size_t* n = st.listed.find(target); n && --*n == 0) st.listed.remove(target);
}

// The index of the target's first tween from `from` on; the count when none.
std::size_t nextOf(const rt::Object* target, std::size_t from) {
    const auto& targets = state().targets;
    return static_cast<std::size_t>(std::find(targets.begin() + static_cast<std::ptrdiff_t>(from), targets.end(), target) - targets.begin());
}

// The same from the start, without a look when the target has none.
std::size_t firstOf(const rt::Object* target) {
    const State& st = state();
    return st.listed.find(target) ? nextOf(target, 0) : st.tweens.size();
}

// An ended tween nobody else holds is made again by a later tween.
void spareIfFree(TweenActuatorPtr ended) {
    State& st = state();
    if (ended.use_count() == 1 && st.spare.size() < MOST_SPARE) {
        ended->drop();
        st.spare.push_back(std::move(ended));
    }
}

// Ended during an update: stopped, and out of the list at its end.
void retireAt(State& st, std::size_t i) {
    TweenActuator& t = *st.tweens[i];
    if (!t.active()) return;
    t.deactivate();
    if (const rt::Object* target = st.targets[i]) unlist(st, target);
    st.targets[i] = nullptr;
    ++st.retired;
}

// Stops the tween at `i` and gives the index to look on from: out of the
// list now, or, during an update, at its end. Nobody else holding it, it
// becomes spare.
std::size_t dropAt(std::size_t i) {
    State& st = state();
    if (st.updates > 0) {
        retireAt(st, i);
        return i + 1;
    }
    TweenActuatorPtr t = std::move(st.tweens[i]);
    t->deactivate();
    if (const rt::Object* target = st.targets[i]) unlist(st, target);
    st.tweens.erase(st.tweens.begin() + static_cast<std::ptrdiff_t>(i));
    st.targets.erase(st.targets.begin() + static_cast<std::ptrdiff_t>(i));
    spareIfFree(std::move(t));
    return i;
}

// Drops the stopped tweens, keeping the order; those nobody else holds
// become spare.
void sweep() {
    State& st = state();
    if (st.retired == 0) return;
    st.retired = 0;
    // Those before the first stopped one stay where they are.
    std::size_t kept = static_cast<std::size_t>(std::find(st.targets.begin(), st.targets.end(), nullptr) - st.targets.begin());
    for (std::size_t i = kept; i < st.tweens.size(); ++i) {
        if (!st.targets[i]) {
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
    const State& st = state();
    const rt::Object* target = tween->target().get();
    for (std::size_t i = firstOf(target); i < st.tweens.size(); i = nextOf(target, i + 1)) {
        if (st.tweens[i] == tween) {
            dropAt(i);
            return;
        }
    }
    tween->deactivate();
}

// The running tweens of a target, in creation order.
std::vector<TweenActuatorPtr> tweensOf(const rt::ObjectPtr& target) {
    std::vector<TweenActuatorPtr> found;
    const State& st = state();
    for (std::size_t i = firstOf(target.get()); i < st.tweens.size(); i = nextOf(target.get(), i + 1))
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
    for (std::size_t i = firstOf(target.get()); i < st.tweens.size(); i = nextOf(target.get(), i)) {
        TweenActuatorPtr& t = st.tweens[i];
        if (!t->active() || t->dropFields(all ? nullptr : &names, false)) {
            ++i;
            continue;
        }
        i = dropAt(i);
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
        for (std::size_t i = firstOf(target.get()); i < st.tweens.size(); i = nextOf(target.get(), i)) {
            TweenActuatorPtr& older = st.tweens[i];
            // An ended zero-length tween keeps only its late handlers.
            if (!older->active() || older->finishedEarly() || older->dropFields(properties)) {
                ++i;
                continue;
            }
            i = dropAt(i);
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
    if (firstOf(target.get()) == state().tweens.size()) return;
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
        for (std::size_t i = firstOf(target); i < st.tweens.size(); i = nextOf(target, i)) {
            if (st.tweens[i]->active()) {
                i = dropAt(i);
            } else {
                ++i;
            }
        }
    }
}

void Actuate::reset() {
    State& st = state();
    auto dropped = std::move(st.tweens);
    st.tweens.clear();
    st.targets.clear();
    st.listed.clear();
    st.spare.clear();
    st.retired = 0;
    ++st.resets;
    for (const auto& t : dropped) t->deactivate();
    // A running update may still be inside one of them.
    if (st.updates > 0) st.dropped.insert(st.dropped.end(), dropped.begin(), dropped.end());
}

void Actuate::update() {
    const double now = getTime();
    // Only the tweens that exist now, walked in place: handlers may add
    // tweens, which go after them, and stop tweens, which stay in the list
    // until the outermost update is over.
    State& st = state();
    const std::size_t count = st.tweens.size();
    const unsigned resets = st.resets;
    struct Release {
        State& st;
        ~Release() {
            ChangeStamps::closeRun();
            if (--st.updates > 0) return;
            sweep();
            st.dropped.clear();
        }
    } release{st};
    ++st.updates;
    for (std::size_t i = 0; i < count && st.resets == resets; ++i) {
        if (!st.targets[i]) continue;
        TweenActuator& t = *st.tweens[i];
        if (!t.active()) continue;
        // The quiet steps in a row share one change stamp: nothing between
        // their writes reads one.
        if (t.quiet()) {
            ChangeStamps::openRun();
        } else {
            ChangeStamps::closeRun();
        }
        if (t.finishedEarly()) {
            retireAt(st, i);
            t.advance(now);
        } else {
            if (t.advance(now)) continue;
            // The end values are written and onUpdate ran; completion comes last.
            retireAt(st, i);
            ChangeStamps::closeRun();
            t.callComplete();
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
