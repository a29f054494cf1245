#include "runtime/ClassInfo.h"

#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassRegistry.h"

namespace rt {

const ClassInfo* ClassInfo::base() const {
    return baseName.empty() ? nullptr : ClassRegistry::instance().resolveClass(baseName);
}

const FieldInfo* ClassInfo::findField(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const FieldInfo& f : c->fields)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const MethodInfo& m : c->methods)
            if (m.name == name) return &m;
    return nullptr;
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
    for (const StaticInfo& s : statics)
        if (s.name == name) return {true, s.get()};
    if (FunctionPtr f = getStaticFunction(name)) return {true, Dynamic(f)};
    return {};
}

bool ClassInfo::setStatic(const std::string& name, const Dynamic& value) const {
    for (const StaticInfo& s : statics) {
        if (s.name == name) {
            if (!s.set) return false;
            s.set(value);
            return true;
        }
    }
    return false;
}

FunctionPtr ClassInfo::getStaticFunction(const std::string& name) const {
    for (const MethodInfo& m : staticMethods)
        if (m.name == name) return std::make_shared<StaticFunction>(&m);
    return nullptr;
}

void ClassInfo::listFieldNames(Array& out) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (const FieldInfo& f : c->fields) out.push(f.name);
}

}  // namespace rt
