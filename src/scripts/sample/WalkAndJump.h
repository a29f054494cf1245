#pragma once
// The sample player's movement: walks while "Left" or "Right" is held, jumps
// on "Up" while something holds it up from below (with its jump sound),
// shows the animation of its direction and state, and keeps the camera on
// itself.

#include "com/tessary/behavior/ActorScript.h"

#include <string>

namespace scripts::sample {

class WalkAndJump : public com::tessary::behavior::ActorScript {
public:
    WalkAndJump(int, com::tessary::engine::SceneActorPtr actor, const rt::Dynamic&);

    void init() override;

    // Speeds in pixels per 100 ms, as the actor's own.
    double _Speed = 15;
    double _JumpSpeed = 16;
    std::string _JumpControl = "Up";
    std::string _LeftControl = "Left";
    std::string _RightControl = "Right";
    // A sound, or null.
    rt::Dynamic _JumpSound;

    // Whether a contact from below was seen in the last step.
    bool standing() const { return stepsSinceGround_ <= 1; }

private:
    void step();
    void touched(const rt::Dynamic& collision);

    bool facingRight_ = true;
    int stepsSinceGround_ = 1000;
};

}  // namespace scripts::sample
