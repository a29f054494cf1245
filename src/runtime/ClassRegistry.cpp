#include "runtime/ClassRegistry.h"

#include "runtime/ClassBuilder.h"
#include "runtime/EnumValue.h"

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace rt {

namespace {

// The last class found by type on this thread (by-name writes look up the
// same type step after step), good while no class was added since.
std::atomic<std::uint64_t> additions{0};
struct LastByType {
    std::type_index type = std::type_index(typeid(void));
    std::uint64_t additions = 0;
    const ClassInfo* cls = nullptr;
};
thread_local LastByType lastByType;

// Classes found by the address of their type's record, a few at once: the
// scripts of a reused actor's behaviours and the handlers of a step ask for
// several types in turn. Only a hit on the same record is trusted; any
// other asks the registry as before.
struct ByRecord {
    const std::type_info* type = nullptr;
    std::uint64_t additions = 0;
    const ClassInfo* cls = nullptr;
};
constexpr unsigned RECORD_BITS = 5;
constexpr std::size_t RECORD_SLOTS = std::size_t{1} << RECORD_BITS;
thread_local ByRecord byRecord[RECORD_SLOTS];

}  // namespace

ClassRegistry& ClassRegistry::instance() {
    // Built on first use, so registrations from any static initialiser find it.
    static ClassRegistry registry;
    return registry;
}

const ClassInfo& ClassRegistry::add(ClassInfo info, std::type_index type) {
    classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
    const ClassInfo* stored = classes_.back().get();
    byName_[stored->fullName] = stored;
    byType_.insert_or_assign(type, stored);
    additions.fetch_add(1, std::memory_order_relaxed);
    return *stored;
}

const EnumInfo& ClassRegistry::addEnum(EnumInfo info) {
    enums_.push_back(std::make_unique<EnumInfo>(std::move(info)));
    EnumInfo* stored = enums_.back().get();
    stored->singletons.clear();
    for (std::size_t i = 0; i < stored->constructors.size(); ++i)
        stored->singletons.push_back(std::make_shared<EnumValue>(stored, static_cast<int>(i), std::vector<Dynamic>{}));
    enumsByName_[stored->fullName] = stored;
    return *stored;
}

const ClassInfo* ClassRegistry::resolveClass(const std::string& fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

const EnumInfo* ClassRegistry::resolveEnum(const std::string& fullName) const {
    auto it = enumsByName_.find(fullName);
    return it == enumsByName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::classOf(std::type_index type) const {
    LastByType& last = lastByType;
    const std::uint64_t now = additions.load(std::memory_order_relaxed);
    if (last.additions == now && last.cls && last.type == type) return last.cls;
    auto it = byType_.find(type);
    const ClassInfo* cls = it == byType_.end() ? nullptr : it->second;
    last = {type, now, cls};
    return cls;
}

const ClassInfo* ClassRegistry::classOf(const std::type_info& type) const {
    // Records lie side by side: a multiplying hash spreads neighbours out.
    const std::uint64_t spread = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) * 0x9E3779B97F4A7C15ull;
    ByRecord& slot = byRecord[spread >> (64 - RECORD_BITS)];
    const std::uint64_t now = additions.load(std::memory_order_relaxed);
    if (slot.type == &type && slot.additions == now) return slot.cls;
    const ClassInfo* cls = classOf(std::type_index(type));
    slot = {&type, now, cls};
    return cls;
}

ObjectPtr ClassRegistry::createInstance(const std::string& fullName, std::vector<Dynamic>& args) const {
    const ClassInfo* cls = resolveClass(fullName);
    return cls ? cls->create(args) : nullptr;
}

ObjectPtr ClassRegistry::createEmptyInstance(const std::string& fullName) const {
    const ClassInfo* cls = resolveClass(fullName);
    return cls ? cls->createEmpty() : nullptr;
}

std::vector<std::string> ClassRegistry::classNames() const {
    std::vector<std::string> out;
    out.reserve(byName_.size());
    for (const auto& [name, cls] : byName_) out.push_back(name);
    return out;
}

namespace detail {
std::string shortNameOf(const std::string& fullName) {
    auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void addField(ClassInfo& info, const char* name, FieldType type, Dynamic (*get)(Object&),
              Dynamic (*set)(Object&, const Dynamic&)) {
    info.fields.push_back({name, type, get, set});
}

void addMethod(std::vector<MethodInfo>& list, const char* name, int arity,
               Dynamic (*invoke)(Object*, std::vector<Dynamic>&)) {
    list.push_back({name, arity, invoke});
}

void addFieldTable(ClassInfo& info, const FieldDecl* decls, std::size_t count,
                   Dynamic (*get)(int, Object&), Dynamic (*set)(int, Object&, const Dynamic&)) {
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i);
        info.fields.push_back({decls[i].name, decls[i].type, {get, slot}, {set, slot}});
    }
}

void addMethodTable(ClassInfo& info, const MethodDecl* decls, std::size_t count,
                    Dynamic (*invoke)(int, Object*, std::vector<Dynamic>&)) {
    for (std::size_t i = 0; i < count; ++i) info.methods.push_back({decls[i].name, decls[i].arity, {invoke, static_cast<int>(i)}});
}
}  // namespace detail

}  // namespace rt
