/*
 * Wraps a script's method as a function the engine can call later, checking first that the script
 * still exists and, for listeners, that its behaviour is enabled. The script must already be owned
 * by a shared pointer when its handler is made, or the weak reference stays empty.
 */
#include "scripts/support/ScriptHandler.h"

#include "com/tessary/behavior/Behavior.h"

namespace scripts::support {

ScriptHandler::ScriptHandler(std::string name, int arity, com::tessary::behavior::Script& self, Body body, bool guarded)
    : rt::Function(std::move(name), arity), self_(self.weak_from_this()), body_(body), guarded_(guarded) {}

ScriptHandler::ScriptHandler(rt::FixedName name, int arity, com::tessary::behavior::Script& self, Body body, bool guarded)
    : rt::Function(name, arity), self_(self.weak_from_this()), body_(body), guarded_(guarded) {}

bool ScriptHandler::enabled(const com::tessary::behavior::Script& script) {
    auto owner = script.wrapper.lock();
    return owner && owner->enabled;
}

rt::Dynamic ScriptHandler::invoke(std::vector<rt::Dynamic>& args) {
    // The lock also keeps the script alive until the body returns.
    auto object = self_.lock();
    if (!object) return rt::Dynamic();
    auto& script = static_cast<com::tessary::behavior::Script&>(*object);
    if (guarded_ && !enabled(script)) return rt::Dynamic();
    return body_(script, args);
}

}  // namespace scripts::support
