#pragma once
// A map whose values are made on first request: a lookup of a key the backing
// map does not hold asks the loader and keeps its answer. The content
// registry's lookups by id and by name sit on it.

#include "runtime/Map.h"
#include "runtime/Function.h"

namespace com::tessary::utils {

class LazyMap : public rt::Object {
public:
    LazyMap() = default;
    LazyMap(rt::MapPtr map, rt::FunctionPtr initializer) : map(std::move(map)), initializer(std::move(initializer)) {}

    // The stored value, or the loader's value for the key, which is then
    // stored. A null reads as absent, so a key the loader answers with null
    // is asked for again on every call.
    rt::Dynamic get(const rt::Dynamic& key);
    void set(const rt::Dynamic& key, const rt::Dynamic& value);
    // Only what was loaded or set; the loader is not asked.
    bool exists(const rt::Dynamic& key) const;
    bool remove(const rt::Dynamic& key);
    // Snapshots of the keys and values loaded or set so far, in map order.
    rt::ArrayPtr keys() const;
    rt::ArrayPtr iterator() const;

    rt::MapPtr map;
    rt::FunctionPtr initializer;

private:
    rt::Map& backing() const;
};

}  // namespace com::tessary::utils
