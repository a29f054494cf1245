#pragma once
// A pair of groups whose actors collide.

#include "runtime/Object.h"

namespace com::tessary::models {

class CollisionGroupDef : public rt::Object {
public:
    CollisionGroupDef() = default;
    CollisionGroupDef(int group1, int group2) : group1(group1), group2(group2) {}

    int group1 = 0;
    int group2 = 0;
};

}  // namespace com::tessary::models
