#pragma once
// The sample's hazards, a scene behaviour: the player entering the hazard
// region or touching an actor of the hazard group is recycled, and the scene
// reloads behind a fade. In simple physics a move that meets nothing solid
// is not tested against regions, so a free fall into the region is caught by
// comparing boxes each step.

#include "com/tessary/behavior/SceneScript.h"

#include <string>

namespace scripts::sample {

class Hazard : public com::tessary::behavior::SceneScript {
public:
    Hazard(int, const rt::Dynamic&);

    void init() override;
    void hurt(const com::tessary::engine::SceneActorPtr& player);
    // A player whose box overlaps the hazard region's.
    void checkFall();

    std::string _HazardRegion = "Fall";
    // A group ID, or the group itself.
    rt::Dynamic _HazardGroup = 5;

private:
    std::weak_ptr<com::tessary::engine::SceneRegion> region_;
    bool hurt_ = false;
};

}  // namespace scripts::sample
