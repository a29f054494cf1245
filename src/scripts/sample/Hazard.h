#pragma once
// The sample's hazards, a scene behaviour: the player entering the hazard
// region or touching an actor of the hazard group is recycled, and the scene
// reloads behind a fade.

#include "com/tessary/behavior/SceneScript.h"

#include <string>

namespace scripts::sample {

class Hazard : public com::tessary::behavior::SceneScript {
public:
    Hazard(int, const rt::Dynamic&);

    void init() override;
    void hurt(const com::tessary::engine::SceneActorPtr& player);

    std::string _HazardRegion = "Fall";
    // A group ID, or the group itself.
    rt::Dynamic _HazardGroup = 5;

private:
    bool hurt_ = false;
};

}  // namespace scripts::sample
