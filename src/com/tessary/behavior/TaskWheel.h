#pragma once
// The engine's listed tasks by the walk they are due in, so a walk takes
// out only what is due then. Entries are listing numbers (the engine's
// slots are ordered by them); the engine checks each against its slot, so
// an entry left behind by a task that went, or whose due walk moved, is
// passed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace com::tessary::behavior {

class TaskWheel {
public:
    // Walks ahead held in buckets; entries due later wait in a heap.
    static constexpr std::uint64_t SPAN = 256;

    TaskWheel();
    // Empties it for walks from `walk` on.
    void reset(std::uint64_t walk);
    // The first walk not yet taken out: entries due before it go to it.
    std::uint64_t base() const { return base_; }
    void add(std::uint64_t due, std::uint64_t listing) {
        if (due < base_) due = base_;
        if (due - base_ >= SPAN) {
            addLater(due, listing);
            return;
        }
        addToBucket(due % SPAN, listing);
    }
    // Takes the entries due in the walk `base()` into `out` (emptied first),
    // in listing order; entries added for it meanwhile come in the next
    // take. False when there were none.
    bool take(std::vector<std::uint64_t>& out);
    // The walk `base()` is over.
    void advance() { ++base_; }
    // Entries held, those left behind included.
    std::size_t size() const { return held_; }

private:
    static constexpr std::uint32_t NONE = 0xffffffffu;
    // The buckets are lists through one pool of entries, in the order
    // added, so a steady wheel allocates nothing.
    struct Entry {
        std::uint64_t listing;
        std::uint32_t next;
    };
    struct Later {
        std::uint64_t due;
        std::uint64_t listing;
    };
    static bool dueLater(const Later& a, const Later& b);
    void addLater(std::uint64_t due, std::uint64_t listing);
    void addToBucket(std::uint64_t bucket, std::uint64_t listing) {
        std::uint32_t at = free_;
        if (at != NONE) {
            free_ = entries_[at].next;
            entries_[at] = {listing, NONE};
        } else {
            at = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({listing, NONE});
        }
        if (first_[bucket] == NONE) first_[bucket] = at;
        else entries_[last_[bucket]].next = at;
        last_[bucket] = at;
        ++held_;
    }
    std::vector<Entry> entries_;
    std::uint32_t free_ = NONE;
    std::array<std::uint32_t, SPAN> first_;
    std::array<std::uint32_t, SPAN> last_;
    std::vector<Later> later_;
    std::uint64_t base_ = 0;
    std::size_t held_ = 0;
};

}  // namespace com::tessary::behavior
