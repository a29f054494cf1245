#pragma once
// How a by-name write converts a value into a generated script's field.
// These differ from the run-time's own conversions on purpose: a script's
// Boolean takes a number's integer part (0.5 is false) and a text is false;
// a number field takes only numbers.

#include "com/tessary/engine/SceneActor.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace com::tessary::engine {
class SceneRegion;
}
namespace com::tessary::models::actor {
class ActorType;
class Group;
}  // namespace com::tessary::models::actor

namespace scripts::support {

class FieldConvert {
public:
    FieldConvert() = delete;

    static bool toBool(const rt::Dynamic& value);
    static double toNumber(const rt::Dynamic& value);
    // Null reads as "".
    static std::string toText(const rt::Dynamic& value);
    // An object of another class gives null.
    static com::tessary::engine::SceneActorPtr toActor(const rt::Dynamic& value);
    static std::shared_ptr<com::tessary::engine::SceneRegion> toRegion(const rt::Dynamic& value);
    static std::shared_ptr<com::tessary::models::actor::Group> toGroup(const rt::Dynamic& value);
    static std::shared_ptr<com::tessary::models::actor::ActorType> toActorType(const rt::Dynamic& value);
};

}  // namespace scripts::support
