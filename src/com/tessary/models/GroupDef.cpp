/*
 * Registers GroupDef with the runtime under its full dotted name, giving reflective code the
 * two-argument constructor and both fields.
 */
#include "com/tessary/models/GroupDef.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

namespace {
const bool registered = rt::ClassBuilder<GroupDef>("com.tessary.models.GroupDef")
                            .constructor<int, std::string>()
                            .field<&GroupDef::ID>("ID")
                            .field<&GroupDef::name>("name")
                            .done();
}

}  // namespace com::tessary::models
