#pragma once
// What the player's movement behaviours share: the truth test they read
// actor values with, the argument rules of their blocks, the messages they
// send the animation manager, and the dust puffs they throw.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <span>
#include <string>

namespace com::tessary::behavior {
class ActorScript;
}
namespace com::tessary::models {
class Actor;
}

namespace scripts::movement {

class MovementKit {
public:
    MovementKit() = delete;

    // The dust puff actor type.
    static constexpr int PUFF_TYPE = 476;

    // True only for the boolean true and the text "true" (toBool would take
    // "false" and any non-zero number).
    static bool isTrue(const rt::Dynamic& value);
    static bool valueIsTrue(const com::tessary::models::Actor& actor, const std::string& valueName);
    // Block arguments: a null (or non-numeric) number is 0; a flag is set
    // when present and its integer part is not 0.
    static double numberArgument(const rt::Dynamic& value);
    static bool flagArgument(const rt::Dynamic& value);

    // The script's actor as a full actor; null when it has none.
    static std::shared_ptr<com::tessary::models::Actor> actorOf(const com::tessary::behavior::ActorScript& script);
    // One of a right/left pair by the actor's "Facing Right?".
    static const std::string& facing(const com::tessary::models::Actor& actor, const std::string& right, const std::string& left);

    // To the behaviour named "Animation Manager": show `animation` for
    // `category`, or free the actor from `category`. `sent` keeps the last
    // argument list, sent again while it says the same (never changed once
    // sent), so a steady request makes no new list.
    static void requestAnimation(com::tessary::models::Actor& actor, const std::string& animation, const std::string& category,
                                 rt::ArrayPtr& sent);
    static void clearCategory(com::tessary::models::Actor& actor, const std::string& category, rt::ArrayPtr& sent);

    // One dust puff: its vertical speed (fixed, or drawn with randomInt
    // between the two bounds) and its horizontal speed by facing.
    struct Puff {
        bool drawn;
        int verticalLow;
        int verticalHigh;
        double horizontalFacingLeft;
        double horizontalFacingRight;
    };
    // Each puff made at the actor's feet (x + width / 2 + the offset for
    // the facing, y + height - 2, read again for each) on a layer order. A
    // missing puff type is traced by the creation and the puff skipped.
    static void throwPuffs(com::tessary::models::Actor& actor, std::span<const Puff> puffs, double offsetFacingLeft,
                           double offsetFacingRight, int layerOrder);
};

}  // namespace scripts::movement
