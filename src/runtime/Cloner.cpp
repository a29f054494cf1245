/*
 * Copies a value graph depth first: clone() opens an empty table from source object to copy, and
 * copy() looks each object up there before building one, then recurses into the contents with the
 * same table. Shared objects and cycles therefore keep their shape within one clone() call, while
 * separate calls make separate copies.
 */
#include "runtime/Cloner.h"

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

namespace rt {

Dynamic Cloner::clone(const Dynamic& value) {
    std::unordered_map<const Object*, ObjectPtr> seen;
    return copy(value, seen);
}

Dynamic Cloner::copy(const Dynamic& value, std::unordered_map<const Object*, ObjectPtr>& seen) {
    if (!value.isObject()) return value;
    const ObjectPtr& source = value.objectValue();
    if (auto it = seen.find(source.get()); it != seen.end()) return Dynamic(it->second);

    // Each copy is remembered before its contents, so cycles close on it.
    switch (source->kind()) {
        // Parameter-less enum values are equal by identity, so a copied one would no longer equal
        // its original.
        case Dynamic::Kind::Enum: return value;
        case Dynamic::Kind::Function: return Dynamic();
        case Dynamic::Kind::Array: {
            auto& from = static_cast<Array&>(*source);
            auto to = Array::make();
            seen.emplace(source.get(), to);
            to->items().reserve(from.items().size());
            for (int i = 0; i < from.length(); ++i) to->push(copy(from.get(i), seen));
            return Dynamic(to);
        }
        case Dynamic::Kind::Map: {
            auto& from = static_cast<Map&>(*source);
            auto to = Map::make(from.keyKind());
            seen.emplace(source.get(), to);
            // Only the map's values are copied; a key that is an object is still the source's own.
            for (const Dynamic& key : from.keys()) to->set(key, copy(from.get(key), seen));
            return Dynamic(to);
        }
        case Dynamic::Kind::Record: {
            auto& from = static_cast<Record&>(*source);
            auto to = Record::make();
            seen.emplace(source.get(), to);
            for (const auto& [name, field] : from.entries()) to->setField(name, copy(field, seen));
            return Dynamic(to);
        }
        default: break;
    }

    const ClassInfo* cls = source->getClass();
    if (!cls) return Dynamic();
    ObjectPtr to = cls->createEmpty();
    if (!to) return Dynamic();
    seen.emplace(source.get(), to);
    // Starts at the object's own class and follows base() to null, so inherited fields are copied
    // too.
    for (const ClassInfo* c = cls; c; c = c->base())
        for (const FieldInfo& f : c->fields) f.set(*to, copy(f.get(*source), seen));
    return Dynamic(to);
}

}  // namespace rt
