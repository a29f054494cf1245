#pragma once
// An integer-keyed table that keeps every entry, duplicate keys included, and
// walks its entries in insertion order.
//
// Each table has one iterator that every walk reuses: a walk of the table
// started inside another walk of it runs to the end, and the outer walk then
// ends after its current entry. Entries removed during a walk and not yet
// visited are skipped; entries added during a walk are visited by it.

#include "runtime/OpenHashMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rt {

template <class V>
class IntHashTable {
public:
    class Iterator {
    public:
        bool hasNext() {
            while (pos_ < table_->entries_.size() && !table_->entries_[pos_].live) ++pos_;
            return pos_ < table_->entries_.size();
        }
        // Call only after hasNext() said true.
        V next() { return table_->entries_[pos_++].value; }
        // The same without a copy: valid only until the table next changes.
        const V& nextInPlace() { return table_->entries_[pos_++].value; }

    private:
        friend class IntHashTable;
        explicit Iterator(IntHashTable* table) : table_(table) {}
        IntHashTable* table_;
        std::size_t pos_ = 0;
    };

    // `slots` is a capacity hint.
    explicit IntHashTable(int slots = 16) : index_(slots > 0 ? static_cast<std::size_t>(slots) : 0), iterator_(this) {
        entries_.reserve(slots > 0 ? static_cast<std::size_t>(slots) : 0);
    }
    IntHashTable(const IntHashTable&) = delete;
    IntHashTable& operator=(const IntHashTable&) = delete;

    void set(int key, V value) {
        const std::size_t at = entries_.size();
        entries_.push_back({key, std::move(value), true});
        ++live_;
        auto [slot, added] = index_.insert(key, Slot{1, static_cast<std::uint32_t>(at)});
        if (!added) ++slot->count;
    }

    // The first inserted entry of the key, or a default value when none.
    V get(int key) const {
        const Slot* slot = index_.find(key);
        return slot ? entries_[slot->first].value : V{};
    }

    // The first inserted entry's value in place, or null; a later set() may
    // move it.
    V* find(int key) {
        Slot* slot = index_.find(key);
        return slot ? &entries_[slot->first].value : nullptr;
    }

    // find(), for a caller walking keys in about the order of this table's
    // entries: the live entry at `cursor` answers without the index when
    // it has the key and no key is duplicated (so it is the key's first).
    // `cursor` moves past the entry that answered that way.
    V* findFrom(std::size_t& cursor, int key) {
        if (live_ == index_.size()) {
            while (cursor < entries_.size() && !entries_[cursor].live) ++cursor;
            if (cursor < entries_.size() && entries_[cursor].key == key) return &entries_[cursor++].value;
        }
        return find(key);
    }

    bool has(int key) const { return index_.find(key) != nullptr; }

    // Removes the first inserted entry of the key; reports whether one went.
    bool remove(int key) {
        Slot* slot = index_.find(key);
        if (!slot) return false;
        Entry& e = entries_[slot->first];
        e.live = false;
        e.value = V{};
        if (--slot->count == 0) {
            index_.remove(key);
        } else {
            // The key's next entry in order; only duplicate keys come here.
            std::size_t i = slot->first + 1;
            while (!(entries_[i].live && entries_[i].key == key)) ++i;
            slot->first = static_cast<std::uint32_t>(i);
        }
        --live_;
        maybeCompact();
        return true;
    }

    // Keeps the storage, so a table filled again allocates nothing.
    void clear() {
        entries_.clear();
        index_.clear();
        live_ = 0;
        iterator_.pos_ = 0;
    }

    // Puts the value into the key's first entry, keeping its place in the
    // order; a key without an entry is set.
    void replace(int key, V value) {
        if (Slot* slot = index_.find(key)) {
            entries_[slot->first].value = std::move(value);
            return;
        }
        set(key, std::move(value));
    }

    // The key of the first live entry in order whose value passes, or
    // `none`; walks without the table's iterator.
    template <class F>
    int findKey(F&& passes, int none = -1) const {
        for (const Entry& e : entries_)
            if (e.live && passes(e.value)) return e.key;
        return none;
    }

    // Calls f(key, value) for each live entry in order; `f` must not remove
    // entries (entries it adds are visited).
    template <class F>
    void eachEntry(F&& f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].live) {
                V value = entries_[i].value;
                f(entries_[i].key, value);
            }
    }

    int size() const { return static_cast<int>(live_); }
    bool isEmpty() const { return live_ == 0; }

    // The table's one iterator, set back to the first entry.
    Iterator& iterator() {
        iterator_.pos_ = 0;
        return iterator_;
    }

    // A copy of the live values in order, for walks that must not share the
    // iterator.
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(live_);
        for (const Entry& e : entries_)
            if (e.live) out.push_back(e.value);
        return out;
    }

    std::vector<int> keys() const {
        std::vector<int> out;
        out.reserve(live_);
        for (const Entry& e : entries_)
            if (e.live) out.push_back(e.key);
        return out;
    }

private:
    struct Entry {
        int key;
        V value;
        bool live;
    };

    // Drops dead entries once they outnumber the live ones, in place,
    // keeping the iterator on the same next entry.
    void maybeCompact() {
        std::size_t dead = entries_.size() - live_;
        if (dead < 32 || dead < live_) return;
        std::size_t kept = 0, newPos = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i == iterator_.pos_) newPos = kept;
            if (!entries_[i].live) continue;
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
        if (iterator_.pos_ >= entries_.size()) newPos = kept;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
        iterator_.pos_ = newPos;
        reindex();
    }

    // The index: one slot per key, holding its first entry and its number
    // of entries.
    struct Slot {
        std::uint32_t count = 0;
        std::uint32_t first = 0;
    };

    void reindex() {
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.live) continue;
            auto [slot, added] = index_.insert(e.key, Slot{1, static_cast<std::uint32_t>(i)});
            if (!added) ++slot->count;
        }
    }

    std::vector<Entry> entries_;
    OpenHashMap<int, Slot> index_;
    std::size_t live_ = 0;
    Iterator iterator_;
};

}  // namespace rt
