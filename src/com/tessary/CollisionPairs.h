#pragma once
// The pairs of actors whose collision reached the scene's listeners in this
// step: per actor ID, the set of IDs it was dispatched with. Emptying keeps
// the memory, so steps of steady contact allocate nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace com::tessary {

class CollisionPairs {
public:
    // Gives both IDs a set when they have none yet, and reports whether the
    // pair was dispatched in this step, in either order.
    bool dispatched(int a, int b);
    // Puts each ID into the other's set.
    void mark(int a, int b);
    // dispatched() and, when it says no, mark(), in one look-up: for a
    // dispatch that calls nobody in between. Reports whether it marked.
    bool claim(int a, int b);
    // claim() when nobody needs the answer: the pair is put aside and
    // claimed once something asks, so steps where nothing does (no scene
    // listener) cost one append a pair. Notes past a step's worth are
    // claimed at once, so that steps never emptied stay bounded.
    // Inline: every contact of a step without scene listeners comes here.
    void note(int a, int b) {
        if (noted_.size() >= MAX_NOTED) settleNoted();
        noted_.push_back({a, b});
    }
    void clear();

    // The number of IDs with a set.
    int size() {
        settle();
        return used_;
    }
    bool isEmpty() const { return used_ == 0 && noted_.empty(); }

private:
    // Notes kept before they are claimed: more than a busy step makes.
    static constexpr std::size_t MAX_NOTED = 4096;

    struct Slot {
        int key = 0;
        int set = 0;
        std::uint32_t stamp = 0;  // the slot is in use when it holds the current stamp
    };

    // The index in sets_ of the ID's set, made empty on first use.
    int setOf(int id);
    void grow();
    static bool holds(const std::vector<int>& set, int id);
    // Claims the noted pairs, in the order they came.
    void settle() {
        if (!noted_.empty()) settleNoted();
    }
    void settleNoted();
    bool claimNow(int a, int b);

    std::vector<Slot> slots_;
    std::vector<std::vector<int>> sets_;
    struct Pair {
        int a, b;
    };
    std::vector<Pair> noted_;
    int used_ = 0;
    std::uint32_t stamp_ = 1;
};

}  // namespace com::tessary
