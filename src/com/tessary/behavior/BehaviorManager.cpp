/*
 * Keeps the behaviours of one owner, in order of attachment and by name, and passes messages and
 * attribute access to their scripts. The list drives initScripts and call; the name index serves
 * the methods that address a single behaviour. Handlers may attach behaviours or destroy the
 * manager while it is at work, so loops go by index and hold what they use. After destroy, lookups
 * find nothing and add is ignored.
 */
#include "com/tessary/behavior/BehaviorManager.h"

#include "com/tessary/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"

namespace com::tessary::behavior {

namespace {

constexpr const char* kClass = "com.tessary.behavior.BehaviorManager";

// Answered covers a null answer too. Forwarded means that the script gave none, so call keeps the
// result it had.
enum class Delivery { Answered, Forwarded };

struct Outcome {
    Delivery delivery;
    rt::Dynamic result;
};

// Calls the script's member named msg with args: its own and its bases'
// fields and methods, as its by-name read finds them. A method is invoked
// without making a bound callable for it; a member that holds a plain value
// rather than a callable answers null (our choice: there is nothing to call).
// No such member, or a handler that fails with a text, goes to
// forwardMessage.
Outcome deliver(Script& script, const std::string& msg, const rt::ArrayPtr& args) {
    // Stands for a null argument list; invoke takes its arguments by non-const reference, so a
    // temporary would not do.
    static std::vector<rt::Dynamic> none;
    try {
        rt::Dynamic member;
        const rt::ClassInfo* cls = script.getClass();
        // Fields are searched first, so a field hides a method of the same name.
        if (const rt::FieldInfo* field = cls ? cls->findField(msg) : nullptr) {
            member = field->get(script);
        } else if (const rt::MethodInfo* method = cls ? cls->findMethod(msg) : nullptr) {
            // The arguments are converted before the handler runs, so the
            // sender's list is passed as it is when it is long enough.
            std::vector<rt::Dynamic>& given = args ? args->items() : none;
            if (static_cast<int>(given.size()) >= method->arity) return {Delivery::Answered, method->invoke(&script, given)};
            // A handler with arity 2 that is sent one argument gets that argument and a null. The
            // padding is done on a copy, so the sender's list keeps its length.
            std::vector<rt::Dynamic> padded = given;
            padded.resize(static_cast<std::size_t>(method->arity));
            return {Delivery::Answered, method->invoke(&script, padded)};
        }
        // Reached with null both when no member has this name and when a field of this name holds
        // null.
        if (member.isNull()) {
            script.forwardMessage(msg);
            return {Delivery::Forwarded, rt::Dynamic()};
        }
        rt::FunctionPtr fn = member.asFunction();
        if (!fn) return {Delivery::Answered, rt::Dynamic()};
        // The callable gets a list of its own, so the sender's array is not the one it works on.
        std::vector<rt::Dynamic> a = args ? args->items() : std::vector<rt::Dynamic>();
        return {Delivery::Answered, fn->call(a)};
    } catch (const rt::ScriptError&) {
        script.forwardMessage(msg);
        return {Delivery::Forwarded, rt::Dynamic()};
    }
}

}  // namespace

// The pointer is borrowed from the index. A caller that runs script code must take a shared
// pointer to what it needs first.
Behavior* BehaviorManager::find(std::string_view name) const {
    if (destroyed_) return nullptr;
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : it->second.get();
}

void BehaviorManager::add(const BehaviorPtr& behavior) {
    if (destroyed_ || !behavior) return;
    // With two behaviours of the same name the index points to the later one, while the list keeps
    // both: call reaches both, call2 and the other lookups by name only the later.
    cache.insert_or_assign(behavior->name, behavior);
    behaviors.push_back(behavior);
}

void BehaviorManager::initScripts() {
    const std::size_t count = behaviors.size();
    // The count is taken once, so behaviours attached by an init are not started here. The second
    // test ends the loop if destroy has emptied the list.
    for (std::size_t i = 0; i < count && i < behaviors.size(); ++i) {
        BehaviorPtr b = behaviors[i];
        // A disabled behaviour still gets its script and attributes; just its init is put off
        // until enableBehavior.
        b->initScript(!b->enabled);
    }
}

rt::Dynamic BehaviorManager::call2(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args) {
    Behavior* b = find(behaviorName);
    if (!b || !b->enabled || !b->script) return rt::Dynamic();
    // The handler may attach behaviours or destroy this manager.
    ScriptPtr script = b->script;
    return deliver(*script, msg, args).result;
}

// Returns the last answer, not the last one that has a value: after 5 and a forwarded message the
// result is 5, but a null answer after that makes it null.
rt::Dynamic BehaviorManager::call(const std::string& msg, const rt::ArrayPtr& args) {
    if (destroyed_ || cache.empty()) return rt::Dynamic();
    rt::Dynamic result;
    // Behaviours attached during the shout are not reached.
    const std::size_t count = behaviors.size();
    for (std::size_t i = 0; i < count && i < behaviors.size(); ++i) {
        BehaviorPtr b = behaviors[i];
        // Tested at each turn, so a behaviour disabled by an earlier handler of the same shout is
        // passed over.
        if (!b->enabled || !b->script) continue;
        ScriptPtr script = b->script;
        Outcome out = deliver(*script, msg, args);
        if (out.delivery == Delivery::Answered) result = std::move(out.result);
    }
    return result;
}

// Runs an init that was put off or failed before, then sets the flag. While init runs, call and
// call2 still skip the behaviour. A script error in init is traced and the behaviour is enabled
// all the same, with init due again at the next enabling.
void BehaviorManager::enableBehavior(const std::string& name) {
    Behavior* b = find(name);
    if (!b) return;
    if (ScriptPtr script = b->script; script && !script->scriptInit) {
        try {
            script->init();
            script->scriptInit = true;
        } catch (const rt::ScriptError& e) {
            RT_TRACE(kClass, "Error in when created for behavior: " + b->name);
            RT_TRACE(kClass, std::string(e.what()));
        }
    }
    b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
    // Clears just the flag: the script and its fields stay, so getAttribute and setAttribute still
    // work on a disabled behaviour.
    if (Behavior* b = find(name)) b->enabled = false;
}

bool BehaviorManager::isBehaviorEnabled(const std::string& name) const {
    Behavior* b = find(name);
    return b && b->enabled;
}

bool BehaviorManager::hasBehavior(const std::string& name) const { return find(name) != nullptr; }

rt::Dynamic BehaviorManager::getAttribute(const std::string& behaviorName, const std::string& attributeName) {
    Behavior* b = find(behaviorName);
    if (b && b->script) return b->script->getFieldByName(b->script->internalName(attributeName));
    // Also traced when the behaviour exists but has no script yet.
    RT_TRACE(kClass, "Warning: Behavior does not exist - " + behaviorName);
    return rt::Dynamic();
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    Behavior* b = find(behaviorName);
    if (b && b->script) {
        ScriptPtr script = b->script;
        script->setFieldByName(attributeName, value);
        // Told after the write, so the script already holds the new value when it reacts.
        script->propertyChanged(attributeName, value);
        return;
    }
    RT_TRACE(kClass, "Warning: Behavior does not exist - " + behaviorName);
}

void BehaviorManager::destroy() {
    // Set before anything is released, so a call coming back from a script's end finds no
    // behaviour.
    destroyed_ = true;
    // Moved out first: a behaviour's script going may reach back here.
    auto list = std::move(behaviors);
    // Locals go in reverse order at the end of the function, so the index is released first and
    // the list after it, when both members are already empty.
    auto index = std::move(cache);
    behaviors.clear();
    cache.clear();
}

namespace {

// Builds a new array at each read, so changing it by name does not change the manager's list.
// After destroy it reads as null.
rt::Dynamic readBehaviors(rt::Object& self) {
    auto& m = static_cast<BehaviorManager&>(self);
    if (m.destroyed()) return rt::Dynamic();
    auto list = rt::Array::make();
    for (const BehaviorPtr& b : m.behaviors) list->push(rt::Dynamic(b));
    return rt::Dynamic(list);
}

rt::Dynamic readCache(rt::Object& self) {
    auto& m = static_cast<BehaviorManager&>(self);
    if (m.destroyed()) return rt::Dynamic();
    auto map = rt::Map::make();
    // One entry per name, so this can be smaller than the list when names repeat.
    for (const auto& [name, b] : m.cache) map->set(name, rt::Dynamic(b));
    return rt::Dynamic(map);
}

// The containers are the manager's own; a by-name write does not replace them.
rt::Dynamic writeBehaviors(rt::Object&, const rt::Dynamic&) { throw rt::ScriptError("Invalid field:behaviors"); }
rt::Dynamic writeCache(rt::Object&, const rt::Dynamic&) { throw rt::ScriptError("Invalid field:cache"); }

const bool registered = rt::ClassBuilder<BehaviorManager>("com.tessary.behavior.BehaviorManager")
                            .fieldAdapter("behaviors", rt::FieldType::Object, &readBehaviors, &writeBehaviors)
                            .fieldAdapter("cache", rt::FieldType::Object, &readCache, &writeCache)
                            .method<&BehaviorManager::add>("add")
                            .method<&BehaviorManager::initScripts>("initScripts")
                            .method<&BehaviorManager::call2>("call2")
                            .method<&BehaviorManager::call>("call")
                            .method<&BehaviorManager::enableBehavior>("enableBehavior")
                            .method<&BehaviorManager::disableBehavior>("disableBehavior")
                            .method<&BehaviorManager::isBehaviorEnabled>("isBehaviorEnabled")
                            .method<&BehaviorManager::hasBehavior>("hasBehavior")
                            .method<&BehaviorManager::getAttribute>("getAttribute")
                            .method<&BehaviorManager::setAttribute>("setAttribute")
                            .method<&BehaviorManager::destroy>("destroy")
                            .done();

}  // namespace

}  // namespace com::tessary::behavior
