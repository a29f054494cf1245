#pragma once
// The story scripts' reach to actors: a script's own actor as the engine's
// actor class, and every live actor of a type as one.

#include <functional>
#include <memory>

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::story {

class StoryActors {
public:
    StoryActors() = delete;

    using ActorPtr = std::shared_ptr<com::tessary::models::Actor>;

    // The actor of an actor script; null for a scene script.
    static ActorPtr own(com::tessary::behavior::Script& self);
    // Every live actor of the type, in list order (a dying one counts).
    static void eachLive(int actorType, const std::function<void(const ActorPtr&)>& action);
    static void recycleLive(int actorType);
};

}  // namespace scripts::story
