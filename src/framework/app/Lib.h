#pragma once
// Process-wide handles of the running application: the root container under
// the stage (where the game's root sprite goes), the stage, the timer.

#include "framework/display/Sprite.h"
#include "framework/display/Stage.h"

#include <cstdint>

namespace fw {

class Application;

class Lib {
public:
    // The root container on the first window's stage; null before an
    // application made its windows.
    static SpritePtr current();
    static StagePtr stage();
    static Application* application();
    // Milliseconds since start.
    static std::int32_t getTimer();

    static void setCurrent(SpritePtr root);
};

}  // namespace fw
