/*
 * Keeps used projection records on a shared stack so they can be handed out again instead of
 * allocated anew. getCollisionInfo pops the newest record and recycle pushes one back. Neither
 * clears it, so a caller who needs default values calls reset itself.
 */
#include "com/tessary/models/collision/CollisionInfo.h"

#include "com/tessary/models/collision/Mask.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertWeak.h"

namespace com::tessary::models::collision {

std::vector<std::shared_ptr<CollisionInfo>> CollisionInfo::infoArray;

// Restores the same values a newly built record has, and lets go of both masks.
void CollisionInfo::reset() {
    max = min = 0;
    maskA.reset();
    maskB.reset();
    solidCollision = true;
}

std::shared_ptr<CollisionInfo> CollisionInfo::getCollisionInfo() {
    if (infoArray.empty()) return std::make_shared<CollisionInfo>();
    // Moved out before the pop, so the pool keeps no reference to a record in use.
    auto info = std::move(infoArray.back());
    infoArray.pop_back();
    return info;
}

// Recycle a record once per use: pushed twice, it would later be handed to two callers at the same
// time.
void CollisionInfo::recycle(const std::shared_ptr<CollisionInfo>& info) { infoArray.push_back(info); }

void CollisionInfo::resetStatics() { infoArray = {}; }

namespace {

rt::Dynamic getInfoArray() {
    auto out = rt::Array::make();
    for (const auto& info : CollisionInfo::infoArray) out->push(info ? rt::Dynamic(info) : rt::Dynamic());
    return out;
}

rt::Dynamic setInfoArray(const rt::Dynamic& value) {
    CollisionInfo::infoArray.clear();
    // Any value other than an array simply empties the pool.
    if (auto list = value.asArray()) {
        for (const auto& item : list->items()) CollisionInfo::infoArray.push_back(item.as<CollisionInfo>());
    }
    return getInfoArray();
}

const bool registered = rt::ClassBuilder<CollisionInfo>("com.tessary.models.collision.CollisionInfo")
                            .field<&CollisionInfo::max>("max")
                            .field<&CollisionInfo::min>("min")
                            .field<&CollisionInfo::maskA>("maskA")
                            .field<&CollisionInfo::maskB>("maskB")
                            .field<&CollisionInfo::solidCollision>("solidCollision")
                            .method<&CollisionInfo::reset>("reset")
                            .staticMethod<&CollisionInfo::getCollisionInfo>("getCollisionInfo")
                            .staticMethod<&CollisionInfo::recycle>("recycle")
                            .staticMethod<&CollisionInfo::resetStatics>("resetStatics")
                            .staticProperty("infoArray", &getInfoArray, &setInfoArray)
                            .done();

}  // namespace

}  // namespace com::tessary::models::collision
