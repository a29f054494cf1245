/*
 * Pairs registered accessor methods with plain functions that pass a double directly, in one list
 * for getters and one for setters. Registration finds both methods through the class registry;
 * later lookups compare only the method's address, so they work with the very pointers the
 * registry gave.
 */
#include "runtime/NumberAccessors.h"

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// A few properties, each looked up once per tween: a short list serves.
template <class F>
struct Entry {
    const MethodInfo* method;
    F call;
};

std::vector<Entry<NumberAccessors::Getter>>& getters() {
    static std::vector<Entry<NumberAccessors::Getter>> list;
    return list;
}

std::vector<Entry<NumberAccessors::Setter>>& setters() {
    static std::vector<Entry<NumberAccessors::Setter>> list;
    return list;
}

template <class F>
F find(const std::vector<Entry<F>>& list, const MethodInfo* method) {
    // A caller may pass on a failed method search as it is and gets null back.
    if (!method) return nullptr;
    // The first match wins, so registering a property again does not replace its earlier
    // functions.
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry<F>& e) { return e.method == method; });
    return it == list.end() ? nullptr : it->call;
}

}  // namespace

bool NumberAccessors::addProperty(const std::string& className, const std::string& name, Getter get, Setter set) {
    const ClassInfo* cls = ClassRegistry::instance().resolveClass(className);
    if (!cls) return false;
    const MethodInfo* getter = cls->findMethod("get_" + name);
    const MethodInfo* setter = cls->findMethod("set_" + name);
    // Checked before either list grows, so a property goes in whole or not at all.
    if (!getter || !setter) return false;
    getters().push_back({getter, get});
    setters().push_back({setter, set});
    return true;
}

NumberAccessors::Getter NumberAccessors::getterOf(const MethodInfo* getter) { return find(getters(), getter); }

NumberAccessors::Setter NumberAccessors::setterOf(const MethodInfo* setter) { return find(setters(), setter); }

}  // namespace rt
