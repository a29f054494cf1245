#pragma once
// One contact point of a collision, in physics units (world coordinates),
// with the contact normal pointing from the contact's first shape to its
// second.

#include "runtime/Object.h"

#include <memory>

namespace com::tessary::models::actor {

class CollisionPoint : public rt::Object {
public:
    CollisionPoint() = default;
    CollisionPoint(double x, double y, double normalX, double normalY)
        : x(x), y(y), normalX(normalX), normalY(normalY) {}

    double x = 0;
    double y = 0;
    double normalX = 0;
    double normalY = 0;
};

using CollisionPointPtr = std::shared_ptr<CollisionPoint>;

}  // namespace com::tessary::models::actor
