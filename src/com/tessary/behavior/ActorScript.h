#pragma once
// Base of the scripts attached to an actor: the actor they belong to and
// its behaviours reached by name.

#include "com/tessary/behavior/Script.h"

namespace com::tessary::behavior {

class ActorScript : public Script {
public:
    ActorScript() = default;
    explicit ActorScript(engine::SceneActorPtr actor);
    // A generated class's script: see Script(rt::MapPtr).
    ActorScript(engine::SceneActorPtr actor, rt::MapPtr names);
    // No maps and no actor.
    explicit ActorScript(rt::EmptyInstance e);

    // To every enabled behaviour of the actor; the last answer.
    rt::Dynamic shout(const std::string& msg, const rt::ArrayPtr& args);
    rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    // Disables the owning behaviour on the actor.
    void disableThisBehavior() override;

    // Scripts and their actor hold each other; the actor breaks the cycle
    // when it is destroyed or recycled.
    engine::SceneActorPtr actor;
};

}  // namespace com::tessary::behavior
