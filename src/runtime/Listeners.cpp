#include "runtime/Listeners.h"

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptClock.h"
#include "runtime/ScriptError.h"

#include <vector>

namespace rt {

namespace {

// The very same value: the same kind and scalar, text or object (1 and 1.0
// differ, as do two equal callables made apart).
bool identical(const Dynamic& a, const Dynamic& b) {
    if (a.isObject()) return b.isObject() && a.objectValue() == b.objectValue();
    if (a.isFloat()) return b.isFloat() && a.floatValue() == b.floatValue();
    if (a.isInt()) return b.isInt() && a.intValue() == b.intValue();
    if (a.isNull()) return b.isNull();
    if (a.isBool()) return b.isBool() && a.boolValue() == b.boolValue();
    return a.isString() && b.isString() && a.stringValue() == b.stringValue();
}

// The walk's argument list, on storage the list keeps between walks; given
// back (emptied) however the walk ends.
class WalkArguments {
public:
    explicit WalkArguments(ArrayPtr list) : list_(std::move(list)), args_(list_->takeWalkArguments()) {}
    ~WalkArguments() { list_->keepWalkArguments(std::move(args_)); }
    WalkArguments(const WalkArguments&) = delete;
    WalkArguments& operator=(const WalkArguments&) = delete;

    std::vector<Dynamic>& get() { return args_; }

    void fill(const Dynamic* args, std::size_t count) {
        args_.assign(args, args + count);
        args_.push_back(list_);
    }

    // Whether the last call left the list as it was filled, so the next
    // call may have it without a refill.
    bool unchanged(const Dynamic* args, std::size_t count) const {
        if (args_.size() != count + 1) return false;
        for (std::size_t k = 0; k < count; ++k)
            if (!identical(args_[k], args[k])) return false;
        return args_.back().identity() == list_.get();
    }

private:
    ArrayPtr list_;  // held, so a listener that drops the caller's hold cannot free it mid-walk
    std::vector<Dynamic> args_;
};

}  // namespace

void Listeners::walk(const ArrayPtr& list, std::initializer_list<Dynamic> args, const PosRef& pos) {
    walkWith(list, args.begin(), args.size(), pos);
}

void Listeners::walkOne(const ArrayPtr& list, const Dynamic& arg, const PosRef& pos) { walkWith(list, &arg, 1, pos); }

void Listeners::walkWith(const ArrayPtr& list, const Dynamic* args, std::size_t count, const PosRef& pos) {
    if (!list || list->empty()) return;
    const ScriptClock::Scope counted;
    WalkArguments callArgs(list);
    bool filled = false;
    int i = 0;
    while (i < list->length()) {
        const Dynamic& entry = list->items()[static_cast<std::size_t>(i)];
        // Held for the call: a listener may remove the list's last hold on it.
        const ObjectPtr held = entry.isObject() ? entry.objectValue() : nullptr;
        try {
            Object* object = held.get();
            auto* fn = object && object->kind() == Dynamic::Kind::Function ? static_cast<Function*>(object) : nullptr;
            if (!fn) throw ScriptError(entry.isNull() ? "Null Function Pointer" : "Invalid call");
            // A listener may lengthen or change its arguments; each gets them afresh.
            if (!filled) callArgs.fill(args, count);
            filled = false;
            fn->call(callArgs.get());
            // A listener that removed itself leaves its follower at index i.
            // Still standing at i, it is in the list without a search.
            const std::vector<Dynamic>& items = list->items();
            const bool stays = static_cast<std::size_t>(i) < items.size() && items[static_cast<std::size_t>(i)].identity() == object;
            if (stays || list->indexOf(Dynamic(held)) >= 0) ++i;
            // Only a call still to come needs to know.
            filled = i < list->length() && callArgs.unchanged(args, count);
        } catch (const ScriptError& e) {
            trace(Dynamic(e.message()), pos.infos());
            ++i;
        }
    }
}

void Listeners::addUnique(const ArrayPtr& list, const Dynamic& listener) {
    if (list && list->indexOf(listener) < 0) list->push(listener);
}

}  // namespace rt
