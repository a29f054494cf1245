/*
 * Wraps a map as a cache that fills itself: get returns a stored value or asks the initializer for
 * it and stores the answer. The other operations go straight to the same map and never run the
 * initializer, so they see only what was loaded or set before.
 */
#include "com/tessary/utils/LazyMap.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace com::tessary::utils {

// Every access passes through this check, because map is a public field and may be null.
rt::Map& LazyMap::backing() const {
    if (!map) rt::ScriptError::nullObjectReference();
    return *map;
}

// Null counts as missing, so a key whose loader returned null is loaded again on the next call.
// The initializer is needed only on a miss.
rt::Dynamic LazyMap::get(const rt::Dynamic& key) {
    rt::Map& m = backing();
    rt::Dynamic found = m.get(key);
    if (!found.isNull()) return found;
    if (!initializer) throw rt::ScriptError("Null Function Pointer");
    // Keep the loader alive even if it replaces itself while running.
    rt::FunctionPtr loader = initializer;
    rt::Dynamic loaded = loader->call({key});
    m.set(key, loaded);
    return loaded;
}

void LazyMap::set(const rt::Dynamic& key, const rt::Dynamic& value) {
    backing().set(key, value);
}

bool LazyMap::exists(const rt::Dynamic& key) const {
    return backing().exists(key);
}

bool LazyMap::remove(const rt::Dynamic& key) {
    return backing().remove(key);
}

rt::ArrayPtr LazyMap::keys() const {
    return std::make_shared<rt::Array>(backing().keys());
}

// Yields the values, not the keys.
rt::ArrayPtr LazyMap::iterator() const {
    return std::make_shared<rt::Array>(backing().values());
}

namespace {
const bool registered = rt::ClassBuilder<LazyMap>("com.tessary.utils.LazyMap")
                            .constructor<rt::MapPtr, rt::FunctionPtr>()
                            .field<&LazyMap::map>("map")
                            .field<&LazyMap::initializer>("initializer")
                            .method<&LazyMap::get>("get")
                            .method<&LazyMap::set>("set")
                            .method<&LazyMap::exists>("exists")
                            .method<&LazyMap::remove>("remove")
                            .method<&LazyMap::keys>("keys")
                            .method<&LazyMap::iterator>("iterator")
                            .done();
}  // namespace

}  // namespace com::tessary::utils
