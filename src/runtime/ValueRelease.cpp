#include "runtime/ValueRelease.h"

#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"

#include <unordered_map>

namespace rt {

namespace {

// The list of the outermost free under way on this thread. A plain pointer,
// so that values freed by static destructors find nothing destroyed here.
thread_local std::vector<ObjectPtr>* active = nullptr;

bool isContainer(const Dynamic& v) {
    if (!v.isObject()) return false;
    Dynamic::Kind k = v.kind();
    return k == Dynamic::Kind::Array || k == Dynamic::Kind::Map || k == Dynamic::Kind::Record;
}

template <class F>
void forEachChild(Object& o, F&& f) {
    switch (o.kind()) {
    case Dynamic::Kind::Array:
        for (const Dynamic& v : static_cast<Array&>(o).items()) f(v);
        break;
    case Dynamic::Kind::Record:
        for (const auto& entry : static_cast<Record&>(o).entries()) f(entry.second);
        break;
    case Dynamic::Kind::Map: {
        auto& m = static_cast<Map&>(o);
        for (const Dynamic& k : m.keys()) {
            f(k);
            f(m.get(k));
        }
        break;
    }
    default: break;
    }
}

void empty(Object& o) {
    switch (o.kind()) {
    case Dynamic::Kind::Array: static_cast<Array&>(o).clear(); break;
    case Dynamic::Kind::Record: static_cast<Record&>(o).clear(); break;
    case Dynamic::Kind::Map: static_cast<Map&>(o).clear(); break;
    default: break;
    }
}

}  // namespace

ValueRelease::ValueRelease() : outer_(active) {
    if (!outer_) active = &pending_;
}

ValueRelease::~ValueRelease() {
    if (outer_) return;
    while (!pending_.empty()) {
        ObjectPtr next = std::move(pending_.back());
        pending_.pop_back();
        next.reset();  // its own children land in pending_
    }
    active = nullptr;
}

void ValueRelease::take(Dynamic& value) {
    if (!isContainer(value) || value.objectValue().use_count() != 1) return;
    active->push_back(value.objectValue());
    value = Dynamic();
}

void ValueRelease::freeGraph(Dynamic& root) {
    if (!isContainer(root)) {
        root = Dynamic();
        return;
    }
    struct Node {
        long uses;       // references in all
        long inner = 0;  // references from containers of the graph
        bool live = false;
    };
    std::unordered_map<Object*, Node> nodes;
    std::vector<Object*> walk;
    // `root` itself is the reference being dropped.
    nodes.emplace(root.objectValue().get(), Node{root.objectValue().use_count() - 1});
    walk.push_back(root.objectValue().get());
    while (!walk.empty()) {
        Object* o = walk.back();
        walk.pop_back();
        forEachChild(*o, [&](const Dynamic& c) {
            if (!isContainer(c)) return;
            auto [it, fresh] = nodes.try_emplace(c.objectValue().get(), Node{c.objectValue().use_count()});
            ++it->second.inner;
            if (fresh) walk.push_back(it->first);
        });
    }
    // Held from outside: live, with everything it reaches.
    for (auto& [o, n] : nodes) {
        if (n.uses > n.inner && !n.live) {
            n.live = true;
            walk.push_back(o);
        }
    }
    while (!walk.empty()) {
        Object* o = walk.back();
        walk.pop_back();
        forEachChild(*o, [&](const Dynamic& c) {
            if (!isContainer(c)) return;
            Node& n = nodes.at(c.objectValue().get());
            if (n.live) return;
            n.live = true;
            walk.push_back(c.objectValue().get());
        });
    }
    // Held here while they are emptied, so none goes half way through.
    std::vector<ObjectPtr> garbage;
    for (auto& [o, n] : nodes) {
        if (!n.live) garbage.push_back(o->self());
    }
    root = Dynamic();
    for (const ObjectPtr& o : garbage) empty(*o);
}

}  // namespace rt
