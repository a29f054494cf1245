#include "runtime/ClassInfo.h"

#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassRegistry.h"

#include <memory>
#include <string_view>
#include <unordered_map>

namespace rt {

namespace {

// By-name lookups of one class (say and shout read a member by name on
// every call): its fields and methods with its bases', the nearest first,
// and its own statics, each in one hash table. Built on first use; names
// point into the class records, which the registry keeps for the run.
struct MemberIndex {
    std::unordered_map<std::string_view, const FieldInfo*> fields;
    std::unordered_map<std::string_view, const MethodInfo*> methods;
    std::unordered_map<std::string_view, const StaticInfo*> statics;
    std::unordered_map<std::string_view, const MethodInfo*> staticMethods;
};

// Game logic is single-threaded, so the table needs no lock. It is never
// freed, so lookups from static destructors still find it.
const MemberIndex& indexOf(const ClassInfo& cls) {
    static auto& indexes = *new std::unordered_map<const ClassInfo*, std::unique_ptr<MemberIndex>>();
    auto found = indexes.find(&cls);
    if (found != indexes.end()) return *found->second;

    auto index = std::make_unique<MemberIndex>();
    bool complete = true;
    for (const ClassInfo* c = &cls; c;) {
        // emplace keeps the nearest class's member of a name.
        for (const FieldInfo& f : c->fields) index->fields.emplace(f.name, &f);
        for (const MethodInfo& m : c->methods) index->methods.emplace(m.name, &m);
        const ClassInfo* next = c->base();
        if (!next && !c->baseName.empty()) complete = false;
        c = next;
    }
    for (const StaticInfo& s : cls.statics)
        if (s.served) index->statics.emplace(s.name, &s);
    for (const MethodInfo& m : cls.staticMethods) index->staticMethods.emplace(m.name, &m);
    // A base not registered yet: answer from this index, build again later.
    if (!complete) {
        static auto& partial = *new std::unique_ptr<MemberIndex>();
        partial = std::move(index);
        return *partial;
    }
    return *indexes.emplace(&cls, std::move(index)).first->second;
}

}  // namespace

const ClassInfo* ClassInfo::base() const {
    return baseName.empty() ? nullptr : ClassRegistry::instance().resolveClass(baseName);
}

const FieldInfo* ClassInfo::findField(const std::string& name) const {
    const auto& fieldsByName = indexOf(*this).fields;
    auto it = fieldsByName.find(name);
    return it == fieldsByName.end() ? nullptr : it->second;
}

const MethodInfo* ClassInfo::findMethod(const std::string& name) const {
    const auto& methodsByName = indexOf(*this).methods;
    auto it = methodsByName.find(name);
    return it == methodsByName.end() ? nullptr : it->second;
}

bool ClassInfo::isA(const std::string& className) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        if (c->fullName == className) return true;
        for (const std::string& i : c->interfaces)
            if (i == className) return true;
    }
    return false;
}

ObjectPtr ClassInfo::create(std::vector<Dynamic>& args) const {
    if (!construct) return nullptr;
    if (static_cast<int>(args.size()) < constructorArity) args.resize(static_cast<std::size_t>(constructorArity));
    return construct(args);
}

ObjectPtr ClassInfo::createEmpty() const {
    return constructEmpty ? constructEmpty() : nullptr;
}

StaticLookup ClassInfo::getStatic(const std::string& name) const {
    const auto& staticsByName = indexOf(*this).statics;
    if (auto it = staticsByName.find(name); it != staticsByName.end()) return {true, it->second->get()};
    if (FunctionPtr f = getStaticFunction(name)) return {true, Dynamic(f)};
    return {};
}

bool ClassInfo::setStatic(const std::string& name, const Dynamic& value) const {
    const auto& staticsByName = indexOf(*this).statics;
    auto it = staticsByName.find(name);
    if (it == staticsByName.end() || !it->second->set) return false;
    it->second->set(value);
    return true;
}

FunctionPtr ClassInfo::getStaticFunction(const std::string& name) const {
    const auto& functionsByName = indexOf(*this).staticMethods;
    auto it = functionsByName.find(name);
    return it == functionsByName.end() ? nullptr : std::make_shared<StaticFunction>(it->second);
}

void ClassInfo::listStaticNames(Array& out) const {
    for (const StaticInfo& s : statics) out.push(s.name);
    for (const MethodInfo& m : staticMethods) out.push(m.name);
}

void ClassInfo::listFieldNames(Array& out) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const FieldInfo& f : c->fields) out.push(f.name);
}

}  // namespace rt
