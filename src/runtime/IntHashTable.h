#pragma once
// An integer-keyed table that keeps every entry, duplicate keys included, and
// walks its entries in insertion order.
//
// Each table has one iterator that every walk reuses: a walk of the table
// started inside another walk of it runs to the end, and the outer walk then
// ends after its current entry. Entries removed during a walk and not yet
// visited are skipped; entries added during a walk are visited by it.

#include <cstddef>
#include <unordered_map>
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

    private:
        friend class IntHashTable;
        explicit Iterator(IntHashTable* table) : table_(table) {}
        IntHashTable* table_;
        std::size_t pos_ = 0;
    };

    // `slots` is a capacity hint.
    explicit IntHashTable(int slots = 16) : iterator_(this) {
        entries_.reserve(static_cast<std::size_t>(slots > 0 ? slots : 0));
        index_.reserve(static_cast<std::size_t>(slots > 0 ? slots : 0));
    }
    IntHashTable(const IntHashTable&) = delete;
    IntHashTable& operator=(const IntHashTable&) = delete;

    void set(int key, V value) {
        index_[key].push_back(entries_.size());
        entries_.push_back({key, std::move(value), true});
        ++live_;
    }

    // The first inserted entry of the key, or a default value when none.
    V get(int key) const {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) return V{};
        return entries_[it->second.front()].value;
    }

    // The first inserted entry's value in place, or null; a later set() may
    // move it.
    V* find(int key) {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) return nullptr;
        return &entries_[it->second.front()].value;
    }

    bool has(int key) const {
        auto it = index_.find(key);
        return it != index_.end() && !it->second.empty();
    }

    // Removes the first inserted entry of the key; reports whether one went.
    bool remove(int key) {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) return false;
        Entry& e = entries_[it->second.front()];
        e.live = false;
        e.value = V{};
        it->second.pop_front();
        if (it->second.empty()) index_.erase(it);
        --live_;
        maybeCompact();
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
        live_ = 0;
        iterator_.pos_ = 0;
    }

    // Puts the value into the key's first entry, keeping its place in the
    // order; a key without an entry is set.
    void replace(int key, V value) {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) {
            set(key, std::move(value));
            return;
        }
        entries_[it->second.front()].value = std::move(value);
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

    // Drops dead entries once they outnumber the live ones, keeping the
    // iterator on the same next entry.
    void maybeCompact() {
        std::size_t dead = entries_.size() - live_;
        if (dead < 32 || dead < live_) return;
        std::vector<Entry> kept;
        kept.reserve(live_);
        std::size_t newPos = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i == iterator_.pos_) newPos = kept.size();
            if (entries_[i].live) kept.push_back(std::move(entries_[i]));
        }
        if (iterator_.pos_ >= entries_.size()) newPos = kept.size();
        entries_ = std::move(kept);
        iterator_.pos_ = newPos;
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].key].push_back(i);
    }

    std::vector<Entry> entries_;
    // The entry positions of one key, oldest first. Keys are nearly always
    // unique, so the first position is kept without an allocation.
    struct Positions {
        void push_back(std::size_t p) {
            if (!has_) {
                first_ = p;
                has_ = true;
            } else {
                rest_.push_back(p);
            }
        }
        bool empty() const { return !has_; }
        std::size_t front() const { return first_; }
        void pop_front() {
            if (rest_.empty()) {
                has_ = false;
            } else {
                first_ = rest_.front();
                rest_.erase(rest_.begin());
            }
        }

    private:
        std::size_t first_ = 0;
        bool has_ = false;
        std::vector<std::size_t> rest_;
    };

    std::unordered_map<int, Positions> index_;
    std::size_t live_ = 0;
    Iterator iterator_;
};

}  // namespace rt
