#pragma once
// Actors the front-end scenes create: a type the content lacks is traced
// and skipped, so no script goes on with a null actor.

#include "com/tessary/engine/SceneActor.h"

#include <memory>

namespace com::tessary::models {
class Actor;
}

namespace scripts::front {

class FrontActors {
public:
    FrontActors() = delete;

    // Top-left corner (x, y) in scene pixels on the layer of that order (0
    // front, 2 back); then the named animation when one is given. Null when
    // the type is missing.
    static std::shared_ptr<com::tessary::models::Actor> create(int typeID, double x, double y, int layerOrder,
                                                                const char* animation = nullptr);
};

}  // namespace scripts::front
