#pragma once
// The front end's scene switch: a black fade out of the old scene and a
// black fade into the new one, durations in seconds.

namespace scripts::front {

class FadeSwitch {
public:
    FadeSwitch() = delete;

    static void to(int sceneID, double outSeconds, double inSeconds);
};

}  // namespace scripts::front
