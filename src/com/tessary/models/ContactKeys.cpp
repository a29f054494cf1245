#include "com/tessary/models/ContactKeys.h"

#include <algorithm>

namespace com::tessary::models {

std::size_t ContactKeys::home(const b2Contact* contact) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(contact));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t ContactKeys::probe(const b2Contact* contact) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(contact);
    while (slots_[i].contact && slots_[i].contact != contact) i = (i + 1) & mask;
    return i;
}

void ContactKeys::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
    slots_.assign(size, Slot{});
    shift_ = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --shift_;
    for (const Slot& slot : old)
        if (slot.contact) slots_[probe(slot.contact)] = slot;
}

void ContactKeys::set(const b2Contact* contact, int key) {
    if (!contact) return;
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& slot = slots_[probe(contact)];
    if (!slot.contact) ++used_;
    slot = Slot{contact, key};
}

int ContactKeys::get(const b2Contact* contact) const {
    if (used_ == 0 || !contact) return -1;
    const Slot& slot = slots_[probe(contact)];
    return slot.contact ? slot.key : -1;
}

bool ContactKeys::take(const b2Contact* contact, int& key) {
    if (used_ == 0 || !contact) return false;
    std::size_t i = probe(contact);
    if (!slots_[i].contact) return false;
    key = slots_[i].key;
    // Moves back the slots after it that probed past it.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = (i + 1) & mask; slots_[j].contact; j = (j + 1) & mask) {
        const std::size_t k = home(slots_[j].contact);
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
    --used_;
    return true;
}

}  // namespace com::tessary::models
