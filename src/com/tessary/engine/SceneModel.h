#pragma once
// The definition of the current scene as far as the engine reads it.

#include "runtime/Object.h"

namespace com::tessary::engine {

class SceneModel : public rt::Object {
public:
    int ID = 0;
    // Pixels.
    int sceneWidth = 0;
    int sceneHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    double gravityX = 0;
    double gravityY = 0;
};

}  // namespace com::tessary::engine
