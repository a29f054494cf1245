/*
 * Answers behaviour calls with fixed or echoed values and appends one line per call to a single
 * list, so a test can check both what was called and in what order. Attributes are not stored: a
 * set is only logged, and a later get still answers with the attribute's own path.
 */
#pragma once
// The scene's behaviours as a log of the calls they received.

#include "com/tessary/engine/SceneBehaviors.h"
#include "runtime/Array.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingBehaviors final : public com::tessary::engine::SceneBehaviors {
public:
    rt::Dynamic getAttribute(const std::string& b, const std::string& a) override {
        calls.push_back("get " + b + "." + a);
        // For "Door" and "open" the answer is "Door.open", whatever was set before.
        return rt::Dynamic(b + "." + a);
    }
    void setAttribute(const std::string& b, const std::string& a, const rt::Dynamic& v) override {
        calls.push_back("set " + b + "." + a + "=" + v.toString());
    }
    rt::Dynamic call(const std::string& msg, const rt::ArrayPtr& args) override {
        calls.push_back("call " + msg + " " + (args ? args->toString() : "null"));
        return rt::Dynamic("shouted");
    }
    rt::Dynamic call2(const std::string& b, const std::string& msg, const rt::ArrayPtr& args) override {
        calls.push_back("call2 " + b + " " + msg + " " + (args ? args->toString() : "null"));
        return rt::Dynamic("said");
    }
    std::vector<std::string> calls;
};

}  // namespace testsupport
