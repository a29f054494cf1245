#pragma once
// The game's actor behind a script or a scene actor. Handlers ask for it on
// every call, so the casts go through rt::TypeCast rather than walking the
// class tree each time.

#include "com/tessary/engine/SceneActor.h"

#include <memory>

namespace com::tessary::behavior {
class Script;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::support {

class OwnActor {
public:
    OwnActor() = delete;

    // Null for a script that belongs to no actor.
    static std::shared_ptr<com::tessary::models::Actor> of(com::tessary::behavior::Script& script);
    static std::shared_ptr<com::tessary::models::Actor> as(const com::tessary::engine::SceneActorPtr& actor);
};

}  // namespace scripts::support
