#pragma once
// The sample's exit, a scene behaviour: the player entering the exit region
// switches to the next scene behind a fade.

#include "com/tessary/behavior/SceneScript.h"

#include <string>

namespace scripts::sample {

class Exit : public com::tessary::behavior::SceneScript {
public:
    Exit(int, const rt::Dynamic&);

    void init() override;
    // The ID of `_NextScene`, a scene or a number.
    int nextSceneID() const;

    std::string _ExitRegion = "Goal";
    rt::Dynamic _NextScene = 1;
};

}  // namespace scripts::sample
