#pragma once
// The sample's music, a scene behaviour: loops its sound on its channel
// unless that channel already plays it, so a reload or a switch between
// scenes of the same music does not restart it.

#include "com/tessary/behavior/SceneScript.h"

namespace scripts::sample {

class Music : public com::tessary::behavior::SceneScript {
public:
    Music(int, const rt::Dynamic&);

    void init() override;

    // A sound, or null.
    rt::Dynamic _Music;
    int _Channel = 31;
};

}  // namespace scripts::sample
