#pragma once
// The behaviours attached to the scene, reached by behaviour name.

#include "runtime/Dynamic.h"

#include <string>

namespace com::tessary::engine {

class SceneBehaviors {
public:
    virtual ~SceneBehaviors() = default;
    virtual rt::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) = 0;
    virtual void setAttribute(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) = 0;
    // To every enabled behaviour.
    virtual rt::Dynamic call(const std::string& msg, const rt::ArrayPtr& args) = 0;
    // To one behaviour.
    virtual rt::Dynamic call2(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args) = 0;
    // Lets go of the behaviours when the scene is cleaned up.
    virtual void destroy() {}
};

}  // namespace com::tessary::engine
