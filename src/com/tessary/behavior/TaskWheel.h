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

    // Empties it for walks from `walk` on.
    void reset(std::uint64_t walk);
    // The first walk not yet taken out: entries due before it go to it.
    std::uint64_t base() const { return base_; }
    void add(std::uint64_t due, std::uint64_t listing);
    // Takes the entries due in the walk `base()` into `out` (emptied first),
    // in listing order; entries added for it meanwhile come in the next
    // take. False when there were none.
    bool take(std::vector<std::uint64_t>& out);
    // The walk `base()` is over.
    void advance();
    // Entries held, those left behind included.
    std::size_t size() const { return held_; }

private:
    struct Later {
        std::uint64_t due;
        std::uint64_t listing;
    };
    static bool dueLater(const Later& a, const Later& b);
    std::array<std::vector<std::uint64_t>, SPAN> buckets_;
    std::vector<Later> later_;
    std::uint64_t base_ = 0;
    std::size_t held_ = 0;
};

}  // namespace com::tessary::behavior
