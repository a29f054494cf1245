#pragma once
// The rectangle mask of a shape in simple physics.

#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::collision {

class Hitbox : public rt::Object {
public:
    Hitbox() = default;
    Hitbox(int width, int height, int x, int y, bool solid = true, int groupID = 0);

    int width = 1;
    int height = 1;
    int x = 0;
    int y = 0;
    bool solid = true;
    int groupID = 0;
};

using HitboxPtr = std::shared_ptr<Hitbox>;

}  // namespace com::tessary::models::collision
