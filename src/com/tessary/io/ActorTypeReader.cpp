/*
 * Builds an ActorType from one actor type record. The view's fields go into a BodyDefinition
 * first, then its snippets become a behaviour map through AttributeValues, and both are handed to
 * the new ActorType beside the plain values. read casts the view without a check, so accepts must
 * have matched the record's type name before it.
 */
#include "com/tessary/io/ActorTypeReader.h"

#include "com/tessary/behavior/BehaviorInstance.h"
#include "com/tessary/io/AttributeValues.h"
#include "com/tessary/io/tdx/actortype/TdxActorType.h"
#include "com/tessary/models/actor/ActorType.h"
#include "runtime/Map.h"

namespace com::tessary::io {

using tdx::actortype::TdxActorType;

bool ActorTypeReader::accepts(const std::string& typeName) const {
    return typeName == TdxActorType::TDX_ACTOR_TYPE->getName();
}

models::ResourcePtr ActorTypeReader::read(::tdx::core::TdxObject& view) {
    auto& v = static_cast<TdxActorType&>(view);
    models::physics::BodyDefinition body;
    body.def.fixedRotation = v.getFixedRotation();
    // Any stored value other than 0 or 1 gives a dynamic body: 2, 7 and -1 all do.
    switch (v.getBodyType()) {
        case 0: body.def.type = b2_staticBody; break;
        case 1: body.def.type = b2_kinematicBody; break;
        default: body.def.type = b2_dynamicBody; break;
    }
    body.def.linearDamping = static_cast<float>(v.getLinearDamping());
    body.def.angularDamping = static_cast<float>(v.getAngularDamping());
    body.friction = v.getFriction();
    body.bounciness = v.getRestitution();
    body.mass = v.getMass();
    body.aMass = v.getInertia();
    body.def.enabled = true;
    body.def.allowSleep = false;
    body.def.awake = true;
    body.ignoreGravity = v.getIgnoreGravity();
    body.def.bullet = v.getContinuous();

    int spriteID = v.getSprite(), groupID = v.getGroupID(), physicsMode = v.getPhysicsMode();
    bool autoScale = v.getAutoScale(), pausable = v.getPausable();
    // Static and kinematic bodies count as ignoring gravity whatever the record says;
    // body.ignoreGravity itself keeps the stored flag.
    bool ignoresGravity = body.ignoreGravity || body.def.type != b2_dynamicBody;

    auto behaviorValues = AttributeValues::readBehaviors(v.getSnippets());
    int e = v.getEventSnippetID();
    // A negative ID means no event snippet. Otherwise it joins the map with empty properties,
    // after the list, so it replaces an entry of the same ID.
    if (e >= 0) behaviorValues->set(std::to_string(e), std::make_shared<behavior::BehaviorInstance>(e, rt::Map::make()));

    return std::make_shared<models::actor::ActorType>(v.getId(), v.getAtlasID(), v.getName(), groupID, spriteID,
                                                      behaviorValues, body, physicsMode, autoScale, pausable,
                                                      ignoresGravity);
}

}  // namespace com::tessary::io
