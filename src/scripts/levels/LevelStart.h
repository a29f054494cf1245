#pragma once
// What a few level scenes do once while they load, and register nothing:
// hold the camera still on the scene's middle and end a time trial, reset
// the death counter outside a time trial, pause the effect channels.

namespace com::tessary::behavior {
class Script;
}

namespace scripts::levels {

class LevelStart {
public:
    LevelStart() = delete;

    // The player's camera behaviour is switched off, the camera centred,
    // "Time Trial Mode" set to 0; some scenes start their loop as well.
    static void holdCameraStill(com::tessary::behavior::Script& self, int sceneID);
    // The worlds' first scenes, where a time-trial run also starts: a run
    // keeps its own count.
    static void resetDeathCounter(com::tessary::behavior::Script& self, int sceneID);
    static void pauseEffectChannels(com::tessary::behavior::Script& self, int sceneID);

    static constexpr int PLAYER = 473;
};

}  // namespace scripts::levels
