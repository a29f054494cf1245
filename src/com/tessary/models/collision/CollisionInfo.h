#pragma once
// A mask's projection onto an axis, as a pooled record. Records come back
// from the pool as they went in: nothing resets them on the way.

#include "runtime/Object.h"

#include <memory>
#include <vector>

namespace com::tessary::models::collision {

class Mask;

class CollisionInfo : public rt::Object {
public:
    CollisionInfo() = default;

    void reset();

    // The last recycled record, or a new one.
    static std::shared_ptr<CollisionInfo> getCollisionInfo();
    static void recycle(const std::shared_ptr<CollisionInfo>& info);
    static void resetStatics();

    double max = 0;
    double min = 0;
    // Observed: the masks belong to their actors.
    std::weak_ptr<Mask> maskA;
    std::weak_ptr<Mask> maskB;
    bool solidCollision = true;

    static std::vector<std::shared_ptr<CollisionInfo>> infoArray;
};

using CollisionInfoPtr = std::shared_ptr<CollisionInfo>;

}  // namespace com::tessary::models::collision
