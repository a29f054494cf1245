/*
 * Remembers which pairs of IDs have met since the last clear, using an open-addressed hash table
 * that maps an ID to the index of its set. Noted pairs wait in a list until a query or mark claims
 * them. Clearing advances a stamp, so old slots count as free and the sets are reused.
 */
#include "com/tessary/CollisionPairs.h"

#include <algorithm>

namespace com::tessary {

namespace {

std::size_t hashOf(int id) { return static_cast<std::size_t>(static_cast<std::uint32_t>(id) * 2654435761u); }

}  // namespace

bool CollisionPairs::holds(const std::vector<int>& set, int id) { return std::find(set.begin(), set.end(), id) != set.end(); }

int CollisionPairs::setOf(int id) {
    // Half full at most, so a probe ends soon.
    if (static_cast<std::size_t>(used_ + 1) * 2 > slots_.size()) grow();
    // The slot count is 64 doubled some number of times, so the mask replaces a modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(id) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        // IDs are never removed singly, so a stale slot proves the ID is absent.
        if (slot.stamp != stamp_) {
            slot = Slot{id, used_, stamp_};
            if (sets_.size() <= static_cast<std::size_t>(used_)) sets_.emplace_back();
            sets_[static_cast<std::size_t>(used_)].clear();
            return used_++;
        }
        if (slot.key == id) return slot.set;
    }
}

void CollisionPairs::grow() {
    std::vector<Slot> old = std::move(slots_);
    // With 32 IDs in 64 slots, the next look-up doubles the table to 128. Set indexes move along
    // unchanged.
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.stamp != stamp_) continue;
        std::size_t i = hashOf(slot.key) & mask;
        while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void CollisionPairs::settleNoted() {
    // Calling claim() here would settle again without end, as the list is still full.
    for (const Pair& p : noted_) claimNow(p.a, p.b);
    noted_.clear();
}

bool CollisionPairs::dispatched(int a, int b) {
    settle();
    const int setA = setOf(a);
    const int setB = setOf(b);
    return holds(sets_[static_cast<std::size_t>(setA)], b) || holds(sets_[static_cast<std::size_t>(setB)], a);
}

void CollisionPairs::mark(int a, int b) {
    settle();
    // This reference must be finished with before setOf(b), which may reallocate sets_.
    std::vector<int>& ofA = sets_[static_cast<std::size_t>(setOf(a))];
    if (!holds(ofA, b)) ofA.push_back(b);
    std::vector<int>& ofB = sets_[static_cast<std::size_t>(setOf(b))];
    if (!holds(ofB, a)) ofB.push_back(a);
}

bool CollisionPairs::claim(int a, int b) {
    settle();
    return claimNow(a, b);
}

bool CollisionPairs::claimNow(int a, int b) {
    const auto setA = static_cast<std::size_t>(setOf(a));
    const auto setB = static_cast<std::size_t>(setOf(b));
    if (holds(sets_[setA], b) || holds(sets_[setB], a)) return false;
    sets_[setA].push_back(b);
    // An ID paired with itself is entered once.
    if (a != b) sets_[setB].push_back(a);
    return true;
}

void CollisionPairs::clear() {
    noted_.clear();
    used_ = 0;
    // On the stamp's wrap every slot is marked free once.
    if (++stamp_ == 0) {
        for (Slot& slot : slots_) slot.stamp = 0;
        stamp_ = 1;
    }
}

}  // namespace com::tessary
