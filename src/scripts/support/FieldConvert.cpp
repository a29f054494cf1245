/*
 * Converts a dynamic value into the type of a script's field: flag, number, text or engine object.
 * Each method tests the value's own kind and gives a fallback (false, 0 or an empty pointer) where
 * the kind doesn't fit, so a mismatched write clears the field.
 */
#include "scripts/support/FieldConvert.h"

#include "com/tessary/engine/SceneRegion.h"
#include "com/tessary/models/actor/ActorType.h"
#include "com/tessary/models/actor/Group.h"
#include "runtime/TypeCast.h"

#include <cmath>

namespace scripts::support {

bool FieldConvert::toBool(const rt::Dynamic& value) {
    if (value.isBool()) return value.boolValue();
    if (value.isInt()) return value.intValue() != 0;
    if (value.isFloat()) {
        const double v = value.floatValue();
        // The fraction is cut off before the test, so 0.9 and -0.9 are both false and 1.2 is true.
        // Infinity counts as true and NaN as false.
        return std::isfinite(v) ? std::trunc(v) != 0.0 : !std::isnan(v);
    }
    return false;
}

double FieldConvert::toNumber(const rt::Dynamic& value) {
    if (value.isInt()) return value.intValue();
    if (value.isFloat()) return value.floatValue();
    return 0;
}

std::string FieldConvert::toText(const rt::Dynamic& value) {
    if (value.isNull()) return std::string();
    if (value.isString()) return value.stringValue();
    return value.toString();
}

// ScriptFactory::actor calls this for each actor script it makes, so the cast runs once per
// script.
com::tessary::engine::SceneActorPtr FieldConvert::toActor(const rt::Dynamic& value) {
    // Every script made for an actor's life takes its actor through here.
    return rt::TypeCast::of<com::tessary::engine::SceneActor>(value);
}

std::shared_ptr<com::tessary::engine::SceneRegion> FieldConvert::toRegion(const rt::Dynamic& value) {
    return value.as<com::tessary::engine::SceneRegion>();
}

std::shared_ptr<com::tessary::models::actor::Group> FieldConvert::toGroup(const rt::Dynamic& value) {
    return value.as<com::tessary::models::actor::Group>();
}

std::shared_ptr<com::tessary::models::actor::ActorType> FieldConvert::toActorType(const rt::Dynamic& value) {
    return value.as<com::tessary::models::actor::ActorType>();
}

}  // namespace scripts::support
