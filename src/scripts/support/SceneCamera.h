#pragma once
// Where nearly every scene script starts: the camera on the scene's middle.

namespace scripts::support {

class SceneCamera {
public:
    SceneCamera() = delete;

    // The view looks at (scene width / 2, scene height / 2); nothing
    // without a live engine.
    static void centre();
};

}  // namespace scripts::support
