/*
 * Hands out numbered entries walk by walk. Near ones sit in a ring of SPAN buckets, where due %
 * SPAN is unambiguous because no bucketed entry lies further ahead; the rest wait in a heap. The
 * caller takes the walk base() and then advances.
 */
#include "com/tessary/behavior/TaskWheel.h"

#include <algorithm>

namespace com::tessary::behavior {

// last_ needs no filling: it is read only for a bucket whose first_ is set.
TaskWheel::TaskWheel() { first_.fill(NONE); }

void TaskWheel::reset(std::uint64_t walk) {
    // The pool and the heap keep their storage.
    entries_.clear();
    free_ = NONE;
    first_.fill(NONE);
    later_.clear();
    base_ = walk;
    held_ = 0;
}

// The heap's top is the entry due first.
bool TaskWheel::dueLater(const Later& a, const Later& b) { return a.due > b.due || (a.due == b.due && a.listing > b.listing); }

void TaskWheel::addLater(std::uint64_t due, std::uint64_t listing) {
    later_.push_back({due, listing});
    std::push_heap(later_.begin(), later_.end(), dueLater);
    ++held_;
}

bool TaskWheel::take(std::vector<std::uint64_t>& out) {
    // The heap's entries now within reach join their buckets first.
    while (!later_.empty() && later_.front().due < base_ + SPAN) {
        std::pop_heap(later_.begin(), later_.end(), dueLater);
        const Later entry = later_.back();
        later_.pop_back();
        // addToBucket counts the entry again.
        --held_;
        addToBucket(std::max(entry.due, base_) % SPAN, entry.listing);
    }
    out.clear();
    const std::uint64_t bucket = base_ % SPAN;
    for (std::uint32_t at = first_[bucket]; at != NONE;) {
        Entry& entry = entries_[at];
        out.push_back(entry.listing);
        // Read before the entry joins the free list, which overwrites next.
        const std::uint32_t next = entry.next;
        entry.next = free_;
        free_ = at;
        at = next;
    }
    first_[bucket] = NONE;
    held_ -= out.size();
    // Entries from the heap may join behind higher listings added directly.
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    return !out.empty();
}

}  // namespace com::tessary::behavior
