#pragma once
// Scene 0 lets go of the movement controls as it starts, as if their keys
// had been released, so none stays held from the scene before.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::front {

class ControlRelease {
public:
    ControlRelease() = delete;

    static void start(com::tessary::behavior::Script& self, int sceneID);
};

}  // namespace scripts::front
