#pragma once
// A map of dynamic values that keeps insertion order; re-setting a key keeps
// its place. Keys are texts, integers or objects (by identity; functions by
// callable equality), one kind per map. A frozen map refuses every write;
// a copy of it may be written. The entries a clear or remove lets go of are
// kept emptied (up to MOST_KEPT) and serve the next new keys, so a map
// emptied and filled again each time (an actor's tables over its lives)
// takes no new memory.

#include "runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class Map final : public Object {
public:
    enum class KeyKind : std::uint8_t { String, Int, Object };

    explicit Map(KeyKind keyKind = KeyKind::String) : keyKind_(keyKind) {}
    Map(const Map& other) : Object(other), keyKind_(other.keyKind_), entries_(other.entries_), index_(other.index_) {}
    Map& operator=(const Map&) = delete;
    // Nested containers are freed one after another, not one inside another.
    ~Map() override;
    static MapPtr make(KeyKind keyKind = KeyKind::String) { return std::make_shared<Map>(keyKind); }

    Dynamic::Kind kind() const override { return Dynamic::Kind::Map; }
    std::string toString() const override;
    KeyKind keyKind() const { return keyKind_; }

    // From now on set, remove and clear raise a ScriptError and change
    // nothing: for a map many owners share, such as a class's name map.
    void freeze() { frozen_ = true; }
    bool frozen() const { return frozen_; }

    // A missing key reads null.
    Dynamic get(const Dynamic& key) const;
    // The value under a text key, without copying the key or the value; a
    // missing key reads null. The reference holds until the map changes.
    const Dynamic& lookup(std::string_view key) const;
    void set(const Dynamic& key, Dynamic value);
    bool exists(const Dynamic& key) const;
    bool remove(const Dynamic& key);
    void clear();
    int size() const { return static_cast<int>(index_.size()); }
    // Counts the writes (set, a remove that found its key, clear): a reader
    // that kept what it found knows it still holds while this stays.
    std::uint64_t changes() const { return changes_; }
    // Emptied entries waiting for new keys; they hold no key.
    std::size_t keptEntries() const { return kept_.size(); }
    static constexpr std::size_t MOST_KEPT = 64;

    // Snapshots, in insertion order, so a walk may change the map.
    std::vector<Dynamic> keys() const;
    std::vector<Dynamic> values() const;
    // The keys snapshot into `out`, cleared first: a walk run every step
    // reuses one vector's storage rather than allocate a new one.
    void keysInto(std::vector<Dynamic>& out) const;

    // Visits each entry in insertion order as f(key, value) without a
    // snapshot; the walk must not change the map.
    template <class F>
    void forEach(F&& f) const {
        for (const Entry& e : entries_)
            if (e.live) f(e.key, e.value);
    }

private:
    struct Entry {
        Dynamic key;
        Dynamic value;
        bool live;
    };
    // Transparent, so a text key is found as a view, without a copy.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Dynamic& key) const;
        std::size_t operator()(std::string_view key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Dynamic& a, const Dynamic& b) const;
        bool operator()(std::string_view a, const Dynamic& b) const;
        bool operator()(const Dynamic& a, std::string_view b) const { return (*this)(b, a); }
    };
    using Index = std::unordered_map<Dynamic, std::size_t, KeyHash, KeyEqual>;
    Dynamic normalise(const Dynamic& key) const;
    void insertKey(Dynamic key, std::size_t at);
    void keep(Index::node_type node);
    void compact();
    void refuseWhenFrozen() const;

    KeyKind keyKind_;
    bool frozen_ = false;
    std::uint64_t changes_ = 0;
    std::vector<Entry> entries_;
    Index index_;
    std::vector<Index::node_type> kept_;
};

}  // namespace rt
