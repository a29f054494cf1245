#pragma once
// A region or terrain region as the engine keeps it: an invisible actor made
// of shapes.

#include "com/tessary/engine/SceneActor.h"

#include <vector>

namespace com::tessary::engine {

class SceneRegion : public virtual SceneActor {
public:
    // Size of the shape, pixels.
    double regionWidth = 0;
    double regionHeight = 0;
    // f(actor, list) when an actor comes in or goes out; may be null until
    // a script registers on them.
    rt::ArrayPtr whenActorEntersListeners;
    rt::ArrayPtr whenActorExitsListeners;
    // Regions: whether the actor of that ID is inside.
    virtual bool containsActor(int actorID) const { return false; }
    // Regions: the IDs of the actors inside, in the order the region keeps
    // them.
    virtual std::vector<int> containedActorIDs() const { return {}; }
};

using SceneRegionPtr = std::shared_ptr<SceneRegion>;

}  // namespace com::tessary::engine
