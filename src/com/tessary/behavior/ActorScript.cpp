/*
 * Gives actor scripts access to the other behaviours of their actor. Messages and attribute reads
 * and writes go through the actor's behaviour manager, which finds the target by name. A script
 * with no actor, or whose actor has no manager, gets null from the reads and its writes do
 * nothing.
 */
#include "com/tessary/behavior/ActorScript.h"

#include "com/tessary/behavior/Behavior.h"
#include "com/tessary/behavior/BehaviorManager.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::behavior {

ActorScript::ActorScript(engine::SceneActorPtr actor_) : actor(std::move(actor_)) {}

ActorScript::ActorScript(engine::SceneActorPtr actor_, rt::MapPtr names) : Script(std::move(names)), actor(std::move(actor_)) {}

// Leaves the actor null, a state the methods below check for.
ActorScript::ActorScript(rt::EmptyInstance e) : Script(e) {}

// The actor forwards these to its behaviour manager.
rt::Dynamic ActorScript::shout(const std::string& msg, const rt::ArrayPtr& args) {
    return actor && actor->behaviors ? actor->behaviors->call(msg, args) : rt::Dynamic();
}

rt::Dynamic ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return actor && actor->behaviors ? actor->behaviors->getAttribute(behaviorName, attributeName) : rt::Dynamic();
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    // Without a manager the value is dropped silently.
    if (actor && actor->behaviors) actor->behaviors->setAttribute(behaviorName, attributeName, value);
}

void ActorScript::disableThisBehavior() {
    // The wrapper is a weak link that Behavior::initScript sets, so it must be locked; the lock
    // also keeps the behaviour alive while its name is used. The manager then looks that name up,
    // and clears a flag without stopping the handler now running.
    auto owner = wrapper.lock();
    if (actor && actor->behaviors && owner) actor->behaviors->disableBehavior(owner->name);
}

namespace {
const bool registered = rt::ClassBuilder<ActorScript>("com.tessary.behavior.ActorScript", "com.tessary.behavior.Script")
                            .constructor<engine::SceneActorPtr>()
                            .field<&ActorScript::actor>("actor")
                            .method<&ActorScript::shout>("shout")
                            .method<&ActorScript::getValue>("getValue")
                            .method<&ActorScript::setValue>("setValue")
                            .method<&ActorScript::disableThisBehavior>("disableThisBehavior")
                            .done();
}  // namespace

}  // namespace com::tessary::behavior
