#include "com/tessary/behavior/TaskWheel.h"

#include <algorithm>

namespace com::tessary::behavior {

void TaskWheel::reset(std::uint64_t walk) {
    // The buckets keep their storage, so a steady wheel allocates nothing.
    for (auto& bucket : buckets_) bucket.clear();
    later_.clear();
    base_ = walk;
    held_ = 0;
}

// The heap's top is the entry due first.
bool TaskWheel::dueLater(const Later& a, const Later& b) { return a.due > b.due || (a.due == b.due && a.listing > b.listing); }

void TaskWheel::add(std::uint64_t due, std::uint64_t listing) {
    due = std::max(due, base_);
    ++held_;
    if (due - base_ < SPAN) {
        buckets_[due % SPAN].push_back(listing);
        return;
    }
    later_.push_back({due, listing});
    std::push_heap(later_.begin(), later_.end(), dueLater);
}

bool TaskWheel::take(std::vector<std::uint64_t>& out) {
    // The heap's entries now within reach join their buckets first.
    while (!later_.empty() && later_.front().due < base_ + SPAN) {
        std::pop_heap(later_.begin(), later_.end(), dueLater);
        buckets_[std::max(later_.back().due, base_) % SPAN].push_back(later_.back().listing);
        later_.pop_back();
    }
    out.clear();
    out.swap(buckets_[base_ % SPAN]);
    held_ -= out.size();
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    return !out.empty();
}

void TaskWheel::advance() { ++base_; }

}  // namespace com::tessary::behavior
