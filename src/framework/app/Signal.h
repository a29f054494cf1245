#pragma once
// A list of callbacks raised by the framework itself (preloader done, window
// restored, application exit): higher priority first, then the order added;
// a callback added "once" is dropped before it runs. A dispatch walks the
// callbacks present when it began. A callback may cancel the dispatch.

#include "runtime/Function.h"

#include <vector>

namespace fw {

class Signal {
public:
    void add(const rt::FunctionPtr& listener, bool once = false, int priority = 0);
    void remove(const rt::FunctionPtr& listener);
    bool has(const rt::FunctionPtr& listener) const;
    void removeAll() { entries_.clear(); }
    int size() const { return static_cast<int>(entries_.size()); }

    // Calls the callbacks with `args`; returns false when one of them called cancel().
    bool dispatch(const std::vector<rt::Dynamic>& args = {});
    // Stops the running dispatch after the current callback.
    void cancel() { canceled_ = true; }
    bool canceled() const { return canceled_; }

private:
    struct Entry {
        rt::FunctionPtr fn;
        bool once;
        int priority;
    };
    std::vector<Entry> entries_;
    bool canceled_ = false;
};

}  // namespace fw
