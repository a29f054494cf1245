#include "runtime/Listeners.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/ScriptClock.h"
#include "runtime/ScriptError.h"

#include <vector>

namespace rt {

namespace {

// The very same value: the same kind and scalar, text or object (1 and 1.0
// differ, as do two equal callables made apart). Inlined: the check after
// every call of a walk uses it.
[[gnu::always_inline]] inline bool identical(const Dynamic& a, const Dynamic& b) {
    if (a.isObject()) return b.isObject() && a.objectValue() == b.objectValue();
    if (a.isFloat()) return b.isFloat() && a.floatValue() == b.floatValue();
    if (a.isInt()) return b.isInt() && a.intValue() == b.intValue();
    if (a.isNull()) return b.isNull();
    if (a.isBool()) return b.isBool() && a.boolValue() == b.boolValue();
    return a.isString() && b.isString() && a.stringValue() == b.stringValue();
}

// The walk's argument list, on storage the list keeps between walks, filled
// at once and given back (emptied) however the walk ends. It holds the list,
// so a listener that drops the caller's hold cannot free it mid-walk.
class WalkArguments {
public:
    WalkArguments(const ArrayPtr& list, const Dynamic* args, std::size_t count)
        : list_(*list), self_(list), args_(list_.takeWalkArguments()) {
        fill(args, count);
    }
    ~WalkArguments() { list_.keepWalkArguments(std::move(args_)); }
    WalkArguments(const WalkArguments&) = delete;
    WalkArguments& operator=(const WalkArguments&) = delete;

    Array& list() { return list_; }
    std::vector<Dynamic>& get() { return args_; }

    void fill(const Dynamic* args, std::size_t count) {
        // The kept storage is long enough after the first walk.
        args_.clear();
        for (std::size_t k = 0; k < count; ++k) append(args[k]);
        args_.emplace_back(self_);
    }

    // Whether the last call left the list as it was filled, so the next
    // call may have it without a refill.
    bool unchanged(const Dynamic* args, std::size_t count) const {
        if (args_.size() != count + 1 || args_.back().identity() != &list_) return false;
        for (std::size_t k = 0; k < count; ++k) {
            const Dynamic& now = args_[k];
            // Most events pass objects and numbers the listener left alone.
            if (now.isObject() && args[k].isObject() ? now.identity() != args[k].identity() : !identical(now, args[k])) return false;
        }
        return true;
    }

private:
    // Events carry numbers and objects: those are made without the
    // variant's generic copy.
    void append(const Dynamic& arg) {
        if (arg.isObject()) args_.emplace_back(arg.objectValue());
        else if (arg.isFloat()) args_.emplace_back(arg.floatValue());
        else args_.push_back(arg);
    }

    Array& list_;
    const ObjectPtr self_;
    std::vector<Dynamic> args_;
};

[[gnu::noinline]] void traceEntry(const Dynamic& entry, const PosRef& pos) {
    trace(Dynamic(entry.isNull() ? "Null Function Pointer" : "Invalid call"), pos.infos());
}

[[gnu::noinline]] void traceFailure(const ScriptError& e, const PosRef& pos) { trace(Dynamic(e.message()), pos.infos()); }

// Where the walk goes on after a call of the listener at `i`: past it if it
// is still in the list, else (it removed itself) at `i`, where its follower
// now stands.
[[gnu::noinline]] std::size_t afterMoved(const Array& list, std::size_t i, const ObjectPtr& held) {
    return list.indexOf(Dynamic(held)) >= 0 ? i + 1 : i;
}

// Whether `i` indexes `items`, by bytes: the length is not divided out of
// the vector's ends at every test of the walk.
[[gnu::always_inline]] inline bool within(const std::vector<Dynamic>& items, std::size_t i) {
    const auto* first = reinterpret_cast<const char*>(items.data());
    const auto* end = reinterpret_cast<const char*>(items.data() + items.size());
    return i * sizeof(Dynamic) < static_cast<std::size_t>(end - first);
}

// Calls each listener of `list` in turn with `callArgs`; after a call that
// leaves a next one, `freshen` puts the event's arguments back if the
// listener changed them.
template <class Freshen>
[[gnu::always_inline]] inline void callEach(Array& list, std::vector<Dynamic>& callArgs, const PosRef& pos, Freshen&& freshen) {
    // The list's own vector: listeners change it in place, never move it.
    const std::vector<Dynamic>& items = list.items();
    std::size_t i = 0;
    while (within(items, i)) {
        const Dynamic& entry = items[i];
        if (!entry.isObject()) {
            traceEntry(entry, pos);
            ++i;
            continue;
        }
        const ObjectPtr& ref = entry.objectValue();
        Object* object = ref.get();
        if (!object || object->kind() != Dynamic::Kind::Function) {
            traceEntry(entry, pos);
            ++i;
            continue;
        }
        // Held for the call: a listener may remove the list's last hold on it.
        const ObjectPtr held = ref;
        try {
            static_cast<Function*>(object)->call(callArgs);
            // A listener that removed itself leaves its follower at index i.
            // Still standing at i, it is in the list without a search.
            if (within(items, i) && items[i].identity() == object) ++i;
            else i = afterMoved(list, i, held);
        } catch (const ScriptError& e) {
            traceFailure(e, pos);
            ++i;
        }
        // A listener may lengthen or change its arguments; each gets them afresh.
        if (within(items, i)) freshen();
    }
}

}  // namespace

void Listeners::walk(const ArrayPtr& list, std::initializer_list<Dynamic> args, const PosRef& pos) {
    walkWith(list, args.begin(), args.size(), pos);
}

void Listeners::walkOne(const ArrayPtr& list, const Dynamic& arg, const PosRef& pos) { walkWith(list, &arg, 1, pos); }

void Listeners::walkWith(const ArrayPtr& list, const Dynamic* args, std::size_t count, const PosRef& pos) {
    if (!list || list->empty()) return;
    const ScriptClock::Scope counted;
    WalkArguments callArgs(list, args, count);
    callEach(callArgs.list(), callArgs.get(), pos, [&] {
        if (!callArgs.unchanged(args, count)) callArgs.fill(args, count);
    });
}

// The list goes in as a made value, not as the plain walk's emplace_back of
// the pointer: shared, that call would leave the plain walk's body.
Listeners::Batch::Batch(const ArrayPtr& list, const PosRef& pos) : list_(*list), self_(list), args_(list_.takeWalkArguments()), pos_(pos) {
    args_.emplace_back();
    args_.push_back(Dynamic(self_));
}

Listeners::Batch::~Batch() { list_.keepWalkArguments(std::move(args_)); }

namespace {

// One walk of a batch's list. `put` moves or copies the event into the
// kept [null, list]; `fill` makes the arguments anew; `isEvent` tells the
// event is still first.
template <class Put, class Fill, class IsEvent>
[[gnu::always_inline]] inline void walkBatch(Array& list, std::vector<Dynamic>& args, const PosRef& pos, Put&& put, Fill&& fill,
                                             IsEvent&& isEvent) {
    if (list.empty()) return;
    const ScriptClock::Scope counted;
    const auto filled = [&] { return args.size() == 2 && args.back().identity() == &list; };
    // The last walk left [null, list] unless a listener changed it.
    if (filled() && args.front().isNull()) put(args.front());
    else fill();
    callEach(list, args, pos, [&] {
        if (!(filled() && isEvent(args.front()))) fill();
    });
    // What a walk passed does not outlive it.
    if (filled()) args.front() = Dynamic();
    else args.clear();
}

}  // namespace

[[gnu::flatten]] void Listeners::Batch::walk(const Dynamic& arg) {
    walkBatch(
        list_, args_, pos_, [&](Dynamic& first) { first = arg; },
        [&] {
            args_.clear();
            args_.push_back(arg);
            args_.push_back(Dynamic(self_));
        },
        [&](const Dynamic& first) { return identical(first, arg); });
}

// The event goes in as the value made of it; a refill (after a listener
// changed its arguments) makes another of the object the caller holds.
[[gnu::flatten]] void Listeners::Batch::walkHeld(Dynamic&& made, Object& event) {
    walkBatch(
        list_, args_, pos_, [&](Dynamic& first) { first = std::move(made); },
        [&] {
            args_.clear();
            args_.emplace_back(event.self());
            args_.push_back(Dynamic(self_));
        },
        [&](const Dynamic& first) { return first.identity() == &event; });
}

void Listeners::addUnique(const ArrayPtr& list, const Dynamic& listener) {
    if (list && list->indexOf(listener) < 0) list->push(listener);
}

}  // namespace rt
