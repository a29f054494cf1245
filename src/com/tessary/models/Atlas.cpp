/*
 * Builds an atlas from its stored values and registers the class by name with the runtime, which
 * sees the ID, the name and both flags.
 */
#include "com/tessary/models/Atlas.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

Atlas::Atlas(int ID, std::string name, bool allScenes, std::vector<int> members)
    : ID(ID), name(std::move(name)), allScenes(allScenes), active(allScenes), members(std::move(members)) {}

namespace {
// The member list is not registered, so it is reached from C++ only.
const bool registered = rt::ClassBuilder<Atlas>("com.tessary.models.Atlas")
                            .field<&Atlas::ID>("ID")
                            .field<&Atlas::name>("name")
                            .field<&Atlas::allScenes>("allScenes")
                            .field<&Atlas::active>("active")
                            .done();
}

}  // namespace com::tessary::models
