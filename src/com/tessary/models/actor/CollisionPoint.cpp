/*
 * Registers the contact point with the runtime under its class name, so that its four fields can
 * be reached by name.
 */
#include "com/tessary/models/actor/CollisionPoint.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::actor {

namespace {
// Constructor arguments go in the order x, y, normalX, normalY, the same as the fields.
const bool registered = rt::ClassBuilder<CollisionPoint>("com.tessary.models.actor.CollisionPoint")
                            .constructor<double, double, double, double>()
                            .field<&CollisionPoint::x>("x")
                            .field<&CollisionPoint::y>("y")
                            .field<&CollisionPoint::normalX>("normalX")
                            .field<&CollisionPoint::normalY>("normalY")
                            .done();
}

}  // namespace com::tessary::models::actor
