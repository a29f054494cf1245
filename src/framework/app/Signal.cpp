/*
 * Keeps the callbacks sorted by falling priority as they are added, so a dispatch only walks the
 * list. A function is held once at most, compared by sameAs().
 */
#include "framework/app/Signal.h"

#include <algorithm>

namespace fw {

void Signal::add(const rt::FunctionPtr& listener, bool once, int priority) {
    if (!listener || has(listener)) return;
    // Goes before the first lower priority: with 5, 5, 0 a new 5 becomes the third.
    auto pos = std::find_if(entries_.begin(), entries_.end(), [priority](const Entry& e) { return e.priority < priority; });
    entries_.insert(pos, Entry{listener, once, priority});
}

void Signal::remove(const rt::FunctionPtr& listener) {
    if (!listener) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fn->sameAs(*listener); }),
                   entries_.end());
}

bool Signal::has(const rt::FunctionPtr& listener) const {
    return listener && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fn->sameAs(*listener); });
}

bool Signal::dispatch(const std::vector<rt::Dynamic>& args) {
    // Callbacks may change the list; one removed during the dispatch still runs in it.
    const std::vector<Entry> snapshot = entries_;
    // Saved for nested dispatches, so cancelling the inner one leaves the outer one running.
    bool outer = canceled_;
    canceled_ = false;
    for (const Entry& e : snapshot) {
        if (e.once) remove(e.fn);
        std::vector<rt::Dynamic> a = args;
        e.fn->call(a);
        if (canceled_) break;
    }
    bool ok = !canceled_;
    canceled_ = outer;
    return ok;
}

}  // namespace fw
