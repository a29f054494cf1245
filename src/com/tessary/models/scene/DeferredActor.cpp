/*
 * Carries an actor type, a position and a layer number until the actor can be created; it only
 * stores them and checks nothing.
 */
#include "com/tessary/models/scene/DeferredActor.h"

#include "com/tessary/models/actor/ActorType.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

DeferredActor::DeferredActor(std::shared_ptr<actor::ActorType> type, double x, double y, int layer)
    : type(std::move(type)), x(x), y(y), layer(layer) {}

namespace {
// The constructor's type list must follow the C++ parameter order, since two of its parameters are
// plain doubles.
const bool registered = rt::ClassBuilder<DeferredActor>("com.tessary.models.scene.DeferredActor")
                            .constructor<std::shared_ptr<actor::ActorType>, double, double, int>()
                            .field<&DeferredActor::type>("type")
                            .field<&DeferredActor::x>("x")
                            .field<&DeferredActor::y>("y")
                            .field<&DeferredActor::layer>("layer")
                            .done();
}

}  // namespace com::tessary::models::scene
