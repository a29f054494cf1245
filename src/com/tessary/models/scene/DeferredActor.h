#pragma once
// An actor to create when the next scene loads.

#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::actor {
class ActorType;
}

namespace com::tessary::models::scene {

class DeferredActor : public rt::Object {
public:
    DeferredActor() = default;
    DeferredActor(std::shared_ptr<actor::ActorType> type, double x, double y, int layer);

    std::shared_ptr<actor::ActorType> type;
    double x = 0, y = 0;  // pixels
    // Passed on as given when the actor is created.
    int layer = 0;
};

using DeferredActorPtr = std::shared_ptr<DeferredActor>;

}  // namespace com::tessary::models::scene
