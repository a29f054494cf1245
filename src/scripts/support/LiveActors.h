#pragma once
// Every live actor of a type: the engine's own list of the type walked in
// place by index (its length read again at each step), skipping null
// entries and actors that are dead or recycled. A dying actor still counts.

#include "com/tessary/engine/SceneActor.h"

#include <functional>

namespace scripts::support {

class LiveActors {
public:
    LiveActors() = delete;

    static void ofType(int actorTypeID, const std::function<void(const com::tessary::engine::SceneActorPtr&)>& action);
};

}  // namespace scripts::support
