/*
 * Registers the angle holder and its angle with the runtime, so both can be reached by name.
 */
#include "com/tessary/models/actor/AngleHolder.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::actor {

namespace {
const bool registered =
    rt::ClassBuilder<AngleHolder>("com.tessary.models.actor.AngleHolder").field<&AngleHolder::angle>("angle").done();
}

}  // namespace com::tessary::models::actor
