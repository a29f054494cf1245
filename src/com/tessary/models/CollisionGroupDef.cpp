/*
 * Registers the group pair by name with the runtime, with a constructor taking both group IDs and
 * with each ID open as a field.
 */
#include "com/tessary/models/CollisionGroupDef.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

namespace {
const bool registered = rt::ClassBuilder<CollisionGroupDef>("com.tessary.models.CollisionGroupDef")
                            .constructor<int, int>()
                            .field<&CollisionGroupDef::group1>("group1")
                            .field<&CollisionGroupDef::group2>("group2")
                            .done();
}

}  // namespace com::tessary::models
