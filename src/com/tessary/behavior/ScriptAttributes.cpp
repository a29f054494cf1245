/*
 * Gives a new script its starting state from an attribute table: each display name is tied to its
 * field, and each default is written through a copy.
 */
#include "com/tessary/behavior/ScriptAttributes.h"

#include "com/tessary/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

#include <cstring>

namespace com::tessary::behavior {

rt::Dynamic ScriptAttributes::ownCopy(const rt::Dynamic& value) {
    // The copy is one level deep: a list held inside this one is still shared.
    if (rt::ArrayPtr list = value.asArray()) return rt::Dynamic(std::make_shared<rt::Array>(list->items()));
    if (rt::MapPtr map = value.asMap()) {
        auto copy = rt::Map::make(map->keyKind());
        for (const rt::Dynamic& key : map->keys()) copy->set(key, map->get(key));
        return rt::Dynamic(copy);
    }
    return value;
}

void ScriptAttributes::applyTo(Script& script) const {
    for (const ScriptAttribute& a : attributes_) {
        script.nameMap->set(a.displayName, a.fieldName);
        // The name is mapped by now; skipping here keeps the actor that the constructor stored.
        if (std::strcmp(a.fieldName, "actor") == 0) continue;
        script.setFieldByName(a.fieldName, ownCopy(a.defaultValue));
    }
}

}  // namespace com::tessary::behavior
