/*
 * Stores the placement values of one actor in a scene and ties them to its actor type. The
 * constructor fills the fields, then resolves actorID into actorType once, so changing actorID
 * afterwards leaves the old type in place. The registration at the end makes the class and its
 * fields available by name.
 */
#include "com/tessary/models/scene/ActorInstance.h"

#include "com/tessary/Data.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::models::scene {

ActorInstance::ActorInstance(int elementID, int x, int y, double scaleX, double scaleY, int layerID, int angle, int groupID,
                             int actorID, rt::MapPtr behaviorValues, bool isCustomized)
    : elementID(elementID),
      x(x),
      y(y),
      scaleX(scaleX),
      scaleY(scaleY),
      layerID(layerID),
      angle(angle),
      groupID(groupID),
      actorID(actorID),
      isCustomized(isCustomized),
      behaviorValues(std::move(behaviorValues)) {
    // The lookup happens only here, so the content registry must be able to supply the type by the
    // time the instance is built; nothing in this class retries it.
    actorType = std::dynamic_pointer_cast<actor::ActorType>(Data::get()->resource(actorID));
}

namespace {
using A = ActorInstance;
// The constructor's type list has to follow the C++ parameter order, with behaviorValues before
// isCustomized.
const bool registered = rt::ClassBuilder<A>("com.tessary.models.scene.ActorInstance")
                            .constructor<int, int, int, double, double, int, int, int, int, rt::MapPtr, bool>()
                            .field<&A::elementID>("elementID")
                            .field<&A::x>("x")
                            .field<&A::y>("y")
                            .field<&A::scaleX>("scaleX")
                            .field<&A::scaleY>("scaleY")
                            .field<&A::layerID>("layerID")
                            .field<&A::angle>("angle")
                            .field<&A::groupID>("groupID")
                            .field<&A::actorID>("actorID")
                            .field<&A::isCustomized>("isCustomized")
                            .field<&A::behaviorValues>("behaviorValues")
                            .field<&A::actorType>("actorType")
                            .done();
}  // namespace

}  // namespace com::tessary::models::scene
