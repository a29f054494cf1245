/*
 * Copies a graph of dynamic values by recursion: of() picks a routine by kind, and the container
 * routines call of() again for what they hold. They share done_, which maps each source object to
 * its copy and is consulted before a new one is made. A copy is entered there before its contents
 * are visited, so a cycle finds the unfinished copy and ends.
 */
#include "framework/utils/Cloner.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

#include <unordered_map>

namespace fw {

namespace {

class Copy {
public:
    rt::Dynamic of(const rt::Dynamic& v) {
        using K = rt::Dynamic::Kind;
        switch (v.kind()) {
        case K::Bool:
        case K::Int:
        case K::Float:
        case K::String:
        case K::Enum: return v;
        case K::Array: return array(v);
        case K::Map: return map(v);
        case K::Record: return record(v);
        case K::Object: return object(v);
        default: return rt::Dynamic();
        }
    }

private:
    // Looks up by identity, not by equal content: two separate lists with the same items get two
    // copies.
    const rt::ObjectPtr* seen(const rt::Dynamic& v) const {
        auto it = done_.find(v.identity());
        return it == done_.end() ? nullptr : &it->second;
    }

    rt::Dynamic array(const rt::Dynamic& v) {
        if (auto s = seen(v)) return *s;
        auto src = v.asArray();
        auto out = rt::Array::make();
        // Must come before the loop: a list holding itself would otherwise recurse without end.
        done_[src.get()] = out;
        out->items().reserve(src->items().size());
        // An item that cannot be copied is pushed as null, so later items keep their indexes.
        for (std::size_t i = 0; i < src->items().size(); ++i) out->push(of(src->items()[i]));
        return out;
    }

    rt::Dynamic map(const rt::Dynamic& v) {
        if (auto s = seen(v)) return *s;
        auto src = v.asMap();
        auto out = rt::Map::make(src->keyKind());
        done_[src.get()] = out;
        // Keys are reused as they are; only the values go through of().
        for (const auto& key : src->keys()) out->set(key, of(src->get(key)));
        return out;
    }

    rt::Dynamic record(const rt::Dynamic& v) {
        if (auto s = seen(v)) return *s;
        auto src = v.as<rt::Record>();
        auto out = rt::Record::make();
        done_[src.get()] = out;
        // Snapshot: copying a field may not reach this record's own list, but be safe.
        auto entries = src->entries();
        for (const auto& [name, value] : entries) out->setField(name, of(value));
        return out;
    }

    rt::Dynamic object(const rt::Dynamic& v) {
        if (auto s = seen(v)) return *s;
        const rt::ObjectPtr& src = v.objectValue();
        const rt::ClassInfo* info = src->getClass();
        // Without a way to build an empty instance the result is null, and nothing is entered in
        // done_.
        if (!info || !info->constructEmpty) return rt::Dynamic();
        rt::ObjectPtr out = info->createEmpty();
        if (!out) return rt::Dynamic();
        done_[src.get()] = out;
        // Each class lists its own fields, so the walk goes up through the bases to copy inherited
        // ones too.
        for (const rt::ClassInfo* c = info; c; c = c->base()) {
            for (const rt::FieldInfo& f : c->fields) f.set(*out, of(f.get(*src)));
        }
        return out;
    }

    std::unordered_map<const rt::Object*, rt::ObjectPtr> done_;
};

}  // namespace

rt::Dynamic Cloner::clone(const rt::Dynamic& value) {
    // A fresh Copy per call keeps sharing within one clone; cloning the same value twice gives two
    // independent results.
    Copy copy;
    return copy.of(value);
}

static const bool registered = rt::ClassBuilder<Cloner>("fw.utils.Cloner").method<&Cloner::clone>("clone").done();

}  // namespace fw
