/*
 * Stateless helpers that the movement behaviours call from their handlers to fetch the actor, read
 * its values by name, message the animation manager and throw dust. The message helpers leave
 * their argument list with the caller through `sent`, so a caller keeps one list for requests and
 * another for clears; sharing one would rebuild it at each switch.
 */
#include "scripts/movement/MovementKit.h"

#include "com/tessary/behavior/ActorScript.h"
#include "com/tessary/behavior/ScriptActors.h"
#include "com/tessary/behavior/ScriptValues.h"
#include "com/tessary/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/TypeCast.h"

namespace scripts::movement {

using com::tessary::behavior::ScriptActors;
using com::tessary::behavior::ScriptValues;
using com::tessary::models::Actor;

bool MovementKit::isTrue(const rt::Dynamic& value) {
    if (value.isBool()) return value.boolValue();
    return value.isString() && value.stringValue() == "true";
}

bool MovementKit::valueIsTrue(const Actor& actor, const std::string& valueName) {
    return isTrue(actor.getActorValue(valueName));
}

double MovementKit::numberArgument(const rt::Dynamic& value) { return value.isNumeric() ? value.toFloat() : 0.0; }

// The integer part decides: 0.5 becomes 0 and counts as unset, while -1 counts as set.
bool MovementKit::flagArgument(const rt::Dynamic& value) { return !value.isNull() && value.toInt() != 0; }

std::shared_ptr<Actor> MovementKit::actorOf(const com::tessary::behavior::ActorScript& script) {
    // Every handler of the kit starts here, every step.
    return rt::TypeCast::cast<Actor>(script.actor);
}

// The result refers to one of the two arguments, so both strings must outlive its use. Any value
// that is not true picks the left one.
const std::string& MovementKit::facing(const Actor& actor, const std::string& right, const std::string& left) {
    return valueIsTrue(actor, "Facing Right?") ? right : left;
}

namespace {

// Made once: longer names would be new strings at every call.
const std::string MANAGER = "Animation Manager";
// These texts match the manager's method names, and the lists sent with them follow its parameter
// order; change both sides together.
const std::string LOOP_ANIM = "_customBlock_LoopAnim";
const std::string CLEAR_ANIM_CAT = "_customBlock_ClearAnimCat";

bool holds(const rt::ArrayPtr& list, int index, const std::string& text) {
    const rt::Dynamic item = list->get(index);
    return item.isString() && item.stringValue() == text;
}

}  // namespace

void MovementKit::requestAnimation(Actor& actor, const std::string& animation, const std::string& category, rt::ArrayPtr& sent) {
    // A changed request gets a new list instead of an edit, since the old one may still be held
    // elsewhere. The message goes out even when unchanged, because the manager may have refused it
    // before.
    if (!sent || sent->length() != 2 || !holds(sent, 0, animation) || !holds(sent, 1, category))
        sent = rt::Array::of({animation, category});
    actor.say(MANAGER, LOOP_ANIM, sent);
}

void MovementKit::clearCategory(Actor& actor, const std::string& category, rt::ArrayPtr& sent) {
    if (!sent || sent->length() != 1 || !holds(sent, 0, category)) sent = rt::Array::of({category});
    actor.say(MANAGER, CLEAR_ANIM_CAT, sent);
}

void MovementKit::throwPuffs(Actor& actor, std::span<const Puff> puffs, double offsetFacingLeft, double offsetFacingRight,
                             int layerOrder) {
    for (const Puff& puff : puffs) {
        const bool right = valueIsTrue(actor, "Facing Right?");
        // With x 100, width 20 and an offset of -4 the puff starts at 106.
        const double x = actor.getX() + actor.getWidth() * 0.5 + (right ? offsetFacingRight : offsetFacingLeft);
        const double y = actor.getY() + actor.getHeight() - 2;
        ScriptActors::createRecycledActor(ScriptActors::getActorType(PUFF_TYPE), x, y, layerOrder);
        auto made = rt::TypeCast::cast<Actor>(ScriptActors::getLastCreatedActor());
        if (!made) continue;
        // A puff that is not drawn uses only its low bound.
        made->setYVelocity(puff.drawn ? ScriptValues::randomInt(puff.verticalLow, puff.verticalHigh) : puff.verticalLow);
        made->setXVelocity(right ? puff.horizontalFacingRight : puff.horizontalFacingLeft);
    }
}

}  // namespace scripts::movement
