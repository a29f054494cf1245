#pragma once
// A map of small keys to small values by open addressing: linear probing in
// a table a power of two long and at most half full. A removal moves back
// the slots after it that probed past it, so no lookup walks over gaps and
// nothing marks removed slots. Emptying keeps the storage, so a map filled
// again allocates nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// The default spread of a key: its bits times 2^64 over the golden ratio
// (Fibonacci hashing); the map takes the product's top bits, which every
// bit of the key reaches.
struct SpreadHash {
    template <class K>
    std::uint64_t operator()(K key) const {
        std::uint64_t bits;
        if constexpr (std::is_pointer_v<K>) {
            bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        } else {
            static_assert(std::is_integral_v<K>, "SpreadHash takes integers and pointers");
            bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<K>>(key));
        }
        return bits * 0x9E3779B97F4A7C15ull;
    }
};

// `Hash` gives 64 bits whose top bits pick the home slot.
template <class K, class V, class Hash = SpreadHash>
class OpenHashMap {
public:
    // The first table holds `expected` keys without growing.
    explicit OpenHashMap(std::size_t expected = 8) : expected_(expected) {}

    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }

    // The key's value in place, or null; a later insert may move it.
    V* find(const K& key) {
        if (used_ == 0) return nullptr;
        Slot& slot = slots_[probe(key)];
        return slot.used ? &slot.value : nullptr;
    }
    const V* find(const K& key) const { return const_cast<OpenHashMap*>(this)->find(key); }

    // The key's value and true when `value` went in as the key's new one;
    // the value already there and false when the key had one.
    std::pair<V*, bool> insert(const K& key, V value) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        Slot& slot = slots_[probe(key)];
        if (slot.used) return {&slot.value, false};
        slot.key = key;
        slot.value = std::move(value);
        slot.used = true;
        ++used_;
        return {&slot.value, true};
    }

    // Sets or replaces the key's value.
    void set(const K& key, V value) { *insert(key, V{}).first = std::move(value); }

    // Removes the key into `out`; false, `out` untouched, when it had none.
    bool take(const K& key, V& out) {
        if (used_ == 0) return false;
        const std::size_t i = probe(key);
        if (!slots_[i].used) return false;
        out = std::move(slots_[i].value);
        erase(i);
        return true;
    }

    bool remove(const K& key) {
        if (used_ == 0) return false;
        const std::size_t i = probe(key);
        if (!slots_[i].used) return false;
        erase(i);
        return true;
    }

    void clear() {
        for (Slot& slot : slots_) slot = Slot{};
        used_ = 0;
    }

private:
    struct Slot {
        K key{};
        V value{};
        bool used = false;
    };

    std::size_t home(const K& key) const { return static_cast<std::size_t>(Hash{}(key) >> shift_); }

    // The key's slot, or the free slot where it would go.
    std::size_t probe(const K& key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(key);
        while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & mask;
        return i;
    }

    void erase(std::size_t hole) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (hole + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
            // A slot whose home lies after the hole, up to it, stays.
            const std::size_t k = home(slots_[j].key);
            const bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
            if (stays) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Slot{};
        --used_;
    }

    void grow() {
        std::size_t size = 16;
        while (size < std::max(expected_ * 2, slots_.size() * 2)) size *= 2;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (std::size_t n = size; n > 1; n >>= 1) --shift_;
        for (Slot& slot : old)
            if (slot.used) slots_[probe(slot.key)] = std::move(slot);
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    int shift_ = 64;
    std::size_t expected_;
};

}  // namespace rt
