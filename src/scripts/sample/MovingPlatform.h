#pragma once
// The sample's moving platform: moves sideways at its speed and turns back
// every period, so the scene moves with no input.

#include "com/tessary/behavior/ActorScript.h"

namespace scripts::sample {

class MovingPlatform : public com::tessary::behavior::ActorScript {
public:
    MovingPlatform(int, com::tessary::engine::SceneActorPtr actor, const rt::Dynamic&);

    void init() override;
    void turn();

    // Pixels per 100 ms.
    double _Speed = 4;
    // Milliseconds.
    double _Period = 2000;
};

}  // namespace scripts::sample
