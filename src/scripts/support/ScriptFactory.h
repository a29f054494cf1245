#pragma once
// The registry's factories of generated script classes. A scene script
// ignores its arguments (0 and the engine); an actor script takes its actor
// from argument 1, null when it is anything else. The registry has padded
// the list with nulls to the constructor's length.

#include "scripts/support/FieldConvert.h"

#include "runtime/Object.h"

#include <memory>
#include <vector>

namespace scripts::support {

class ScriptFactory {
public:
    ScriptFactory() = delete;

    template <class C>
    static rt::ObjectPtr scene(std::vector<rt::Dynamic>&) {
        return std::make_shared<C>();
    }

    template <class C>
    static rt::ObjectPtr actor(std::vector<rt::Dynamic>& args) {
        return std::make_shared<C>(0, FieldConvert::toActor(args[1]));
    }
};

}  // namespace scripts::support
