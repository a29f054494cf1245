/*
 * Keeps the pairs in a vector in insertion order, with a hash index from each key to its position
 * there. Reads go through the index to the vector; writes first pass the frozen check, then raise
 * the change count. A removal empties its entry in place and drops the key from the index, so the
 * vector's length less the index's gives the number of dead entries, which compaction squeezes out
 * later. Index nodes let go by a removal or a clear wait in a small store for the next new keys.
 */
#include "runtime/Map.h"

#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/ValueRelease.h"

#include <functional>

namespace rt {

Map::~Map() {
    ValueRelease release;
    for (Entry& e : entries_) release.take(e.value);
}

std::size_t Map::KeyHash::operator()(const Dynamic& key) const {
    if (key.isString()) return std::hash<std::string>()(key.stringValue());
    if (key.isInt()) return std::hash<std::int32_t>()(key.intValue());
    // Two callables made apart can be equal under sameAs, so they need a hash that agrees for
    // both; their addresses would differ.
    if (key.isFunction()) return key.asFunction()->identityHash();
    return std::hash<const void*>()(key.identity());
}

// The standard gives a string and a view of the same text equal hashes, so a view finds a key
// stored as a string.
std::size_t Map::KeyHash::operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }

bool Map::KeyEqual::operator()(std::string_view a, const Dynamic& b) const { return b.isString() && b.stringValue() == a; }

bool Map::KeyEqual::operator()(const Dynamic& a, const Dynamic& b) const {
    if (a.isString() && b.isString()) return a.stringValue() == b.stringValue();
    if (a.isInt() && b.isInt()) return a.intValue() == b.intValue();
    if (a.isFunction() && b.isFunction()) return a.asFunction()->sameAs(*b.asFunction());
    return a.isObject() && b.isObject() && a.identity() == b.identity();
}

namespace {

// Whether a key is already of the map's kind, so a lookup can use it as it
// is rather than a converted copy (a copied long text costs an allocation).
bool fits(Map::KeyKind kind, const Dynamic& key) {
    switch (kind) {
        case Map::KeyKind::String: return key.isString();
        case Map::KeyKind::Int: return key.isInt();
        case Map::KeyKind::Object: return true;
    }
    return true;
}

}  // namespace

// Brings a key to the map's kind, so differing forms meet in one entry: in a text map the integer
// 5 becomes "5" and reaches what was set under "5".
Dynamic Map::normalise(const Dynamic& key) const {
    switch (keyKind_) {
        case KeyKind::String: return key.isString() ? key : Dynamic(key.toString());
        case KeyKind::Int: return key.isInt() ? key : Dynamic(key.toInt());
        case KeyKind::Object: return key;
    }
    return key;
}

std::string Map::toString() const {
    std::string out = "{";
    bool first = true;
    for (const Entry& e : entries_) {
        if (!e.live) continue;
        if (!first) out += ", ";
        first = false;
        out += e.key.toString() + " => " + e.value.toString();
    }
    return out + "}";
}

Dynamic Map::get(const Dynamic& key) const {
    auto it = fits(keyKind_, key) ? index_.find(key) : index_.find(normalise(key));
    return it == index_.end() ? Dynamic() : entries_[it->second].value;
}

const Dynamic& Map::lookup(std::string_view key) const {
    // One shared null outlives the call, so a missing key can be answered by reference too.
    static const Dynamic none;
    // Integer keys hold no texts: those go through the conversion.
    auto it = keyKind_ == KeyKind::Int ? index_.find(normalise(Dynamic(key))) : index_.find(key);
    return it == index_.end() ? none : entries_[it->second].value;
}

void Map::refuseWhenFrozen() const {
    if (frozen_) throw ScriptError("Cannot write a read-only map");
}

void Map::set(const Dynamic& key, Dynamic value) {
    refuseWhenFrozen();
    ++changes_;
    if (fits(keyKind_, key)) {
        // An existing key is written without copying the key.
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].value = std::move(value);
            return;
        }
    }
    // Reached by a new key or one of another kind. A converted key may already be present, hence
    // the second search.
    Dynamic k = normalise(key);
    auto it = index_.find(k);
    if (it != index_.end()) {
        entries_[it->second].value = std::move(value);
        return;
    }
    // The position is taken before the entry is appended: with 3 entries, dead ones included, the
    // new one lands at 3.
    insertKey(k, entries_.size());
    entries_.push_back({std::move(k), std::move(value), true});
}

// The key must not be in the index yet; set has searched for it by now. A kept node is given the
// new key and position and linked in again.
void Map::insertKey(Dynamic key, std::size_t at) {
    if (kept_.empty()) {
        index_.emplace(std::move(key), at);
        return;
    }
    Index::node_type node = std::move(kept_.back());
    kept_.pop_back();
    node.key() = std::move(key);
    node.mapped() = at;
    index_.insert(std::move(node));
}

void Map::keep(Index::node_type node) {
    // Beyond the limit the node is freed on return.
    if (kept_.size() >= MOST_KEPT) return;
    // The key goes now: an object key must not outlive its entry.
    node.key() = Dynamic();
    kept_.push_back(std::move(node));
}

bool Map::exists(const Dynamic& key) const {
    return (fits(keyKind_, key) ? index_.count(key) : index_.count(normalise(key))) != 0;
}

bool Map::remove(const Dynamic& key) {
    refuseWhenFrozen();
    auto it = fits(keyKind_, key) ? index_.find(key) : index_.find(normalise(key));
    if (it == index_.end()) return false;
    // A remove that finds nothing does not count as a change.
    ++changes_;
    Entry& e = entries_[it->second];
    e.live = false;
    e.key = Dynamic();
    e.value = Dynamic();
    keep(index_.extract(it));
    compact();
    return true;
}

void Map::clear() {
    refuseWhenFrozen();
    ++changes_;
    entries_.clear();
    while (!index_.empty()) keep(index_.extract(index_.begin()));
}

// Waits for at least 16 dead entries and at least as many dead as live. With 10 live it runs at 16
// dead, with 40 live at 40, so the cost of moving entries is spread over many removals.
void Map::compact() {
    std::size_t dead = entries_.size() - index_.size();
    if (dead < 16 || dead < index_.size()) return;
    std::vector<Entry> kept;
    kept.reserve(index_.size());
    for (Entry& e : entries_)
        if (e.live) kept.push_back(std::move(e));
    entries_ = std::move(kept);
    // The same keys at their new places: the index's entries stay.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.find(entries_[i].key)->second = i;
}

std::vector<Dynamic> Map::keys() const {
    std::vector<Dynamic> out;
    keysInto(out);
    return out;
}

void Map::keysInto(std::vector<Dynamic>& out) const {
    out.clear();
    out.reserve(index_.size());
    for (const Entry& e : entries_)
        if (e.live) out.push_back(e.key);
}

std::vector<Dynamic> Map::values() const {
    std::vector<Dynamic> out;
    out.reserve(index_.size());
    for (const Entry& e : entries_)
        if (e.live) out.push_back(e.value);
    return out;
}

}  // namespace rt
