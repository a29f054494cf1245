#pragma once
// A handler of a generated script as the engine's lists hold it: a plain
// function over the script, reached through a weak reference so a list
// that outlives the script calls nothing. An event listener (`guarded`)
// does nothing while the script's behaviour is disabled; timer callbacks
// and custom events run regardless.
//
//   addWhenUpdatedListener(nullptr, ScriptHandler::listener<&Exit::step>(*this, "Exit.step"));
//   runLater(800, ScriptHandler::timer<&Exit::open>(*this, "Exit.open"), actor);

#include "com/tessary/behavior/Script.h"
#include "runtime/Function.h"
#include "runtime/RecyclingAllocator.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace scripts::support {

class ScriptHandler final : public rt::Function {
public:
    using Body = rt::Dynamic (*)(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args);

    ScriptHandler(std::string name, int arity, com::tessary::behavior::Script& self, Body body, bool guarded);
    ScriptHandler(rt::FixedName name, int arity, com::tessary::behavior::Script& self, Body body, bool guarded);

    // Whether the script's behaviour is enabled now.
    static bool enabled(const com::tessary::behavior::Script& script);

    // `M` is a member `rt::Dynamic (S::*)(std::vector<rt::Dynamic>&)`.
    // The name is a literal, shared by every handler made from it, and the
    // handler's memory is recycled: a script made for each actor's life
    // then copies no name and, once warm, takes no new memory.
    template <auto M, class S, std::size_t N>
    static rt::FunctionPtr listener(S& self, const char (&name)[N], int arity = 2) {
        return rt::RecyclingAllocator<ScriptHandler>::makeShared(rt::FixedName{name}, arity, self, &call<M, S>, true);
    }
    template <auto M, class S, std::size_t N>
    static rt::FunctionPtr timer(S& self, const char (&name)[N]) {
        return rt::RecyclingAllocator<ScriptHandler>::makeShared(rt::FixedName{name}, 1, self, &call<M, S>, false);
    }

protected:
    rt::Dynamic invoke(std::vector<rt::Dynamic>& args) override;

private:
    template <auto M, class S>
    static rt::Dynamic call(com::tessary::behavior::Script& self, std::vector<rt::Dynamic>& args) {
        return (static_cast<S&>(self).*M)(args);
    }

    std::weak_ptr<rt::Object> self_;
    Body body_;
    bool guarded_;
};

}  // namespace scripts::support
