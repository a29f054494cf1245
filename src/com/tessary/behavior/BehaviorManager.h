#pragma once
// The behaviours of one scene or actor in attach order, reached by name:
// messages by method name to one behaviour (say) or to all (shout),
// enabling and disabling, and attribute access.

#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/engine/SceneBehaviors.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace com::tessary::behavior {

class Script;

class BehaviorManager : public rt::Object, public engine::SceneBehaviors {
public:
    BehaviorManager() = default;

    // Indexed under its name (the last added of a name wins), then appended.
    void add(const BehaviorPtr& behavior);
    // Each behaviour's script, in attach order; a disabled one waits for
    // enableBehavior to run its init.
    void initScripts();

    // Say: the handler's result, or null.
    rt::Dynamic call2(const std::string& behaviorName, const std::string& msg, const rt::ArrayPtr& args) override;
    // Shout: the result of the last behaviour that answered.
    rt::Dynamic call(const std::string& msg, const rt::ArrayPtr& args) override;

    // Runs an init that has not completed, then enables.
    void enableBehavior(const std::string& name);
    void disableBehavior(const std::string& name);
    bool isBehaviorEnabled(const std::string& name) const;
    bool hasBehavior(const std::string& name) const;

    // By display name or field name.
    rt::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) override;
    // By field name exactly; then the script's property-change functions.
    void setAttribute(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) override;

    // Drops both containers; afterwards the manager answers as if empty.
    void destroy() override;
    bool destroyed() const { return destroyed_; }

    // Null when there is none of that name.
    Behavior* find(std::string_view name) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    // Attach order.
    std::vector<BehaviorPtr> behaviors;
    // Name -> the behaviour added last under it.
    std::unordered_map<std::string, BehaviorPtr, NameHash, std::equal_to<>> cache;

private:
    bool destroyed_ = false;
};

using BehaviorManagerPtr = std::shared_ptr<BehaviorManager>;

}  // namespace com::tessary::behavior
