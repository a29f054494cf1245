#pragma once
// Calls one of Script's statics by name, as a script does.

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

inline rt::Dynamic callScriptStatic(const std::string& name, std::vector<rt::Dynamic> args = {}) {
    const rt::ClassInfo* script = rt::ClassRegistry::instance().resolveClass("com.tessary.behavior.Script");
    rt::FunctionPtr fn = script ? script->getStaticFunction(name) : nullptr;
    if (!fn) {
        ADD_FAILURE() << "no static " << name;
        return {};
    }
    return fn->call(args);
}

}  // namespace testsupport
