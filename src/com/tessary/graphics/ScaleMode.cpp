/*
 * Translates the integer scale modes to and from their names and publishes both to scripts. The
 * class has no instances, and the two functions share no state. Each falls back to NO_SCALING, so
 * neither reports unknown input.
 */
#include "com/tessary/graphics/ScaleMode.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

// A known name survives the round trip: "STRETCH_TO_FIT" gives 2, and 2 gives the name back.
// Unknown text does not: "fullscreen" gives 0, which reads back as "NO_SCALING".
int ScaleMode::fromString(const std::string& text) {
    if (text == "FULLSCREEN") return FULLSCREEN;
    if (text == "NO_SCALING") return NO_SCALING;
    if (text == "SCALE_TO_FIT_FILL") return SCALE_TO_FIT_FILL;
    if (text == "SCALE_TO_FIT_FULLSCREEN") return SCALE_TO_FIT_FULLSCREEN;
    if (text == "SCALE_TO_FIT_LETTERBOX") return SCALE_TO_FIT_LETTERBOX;
    if (text == "STRETCH_TO_FIT") return STRETCH_TO_FIT;
    return NO_SCALING;
}

std::string ScaleMode::toString(int value) {
    // NO_SCALING has no case of its own and shares the default with unknown values such as 9.
    switch (value) {
    case FULLSCREEN: return "FULLSCREEN";
    case STRETCH_TO_FIT: return "STRETCH_TO_FIT";
    case SCALE_TO_FIT_LETTERBOX: return "SCALE_TO_FIT_LETTERBOX";
    case SCALE_TO_FIT_FILL: return "SCALE_TO_FIT_FILL";
    case SCALE_TO_FIT_FULLSCREEN: return "SCALE_TO_FIT_FULLSCREEN";
    default: return "NO_SCALING";
    }
}

namespace {
// A new mode needs an entry here as well as in both functions above.
const bool registered = rt::ClassBuilder<ScaleMode>("com.tessary.graphics.ScaleMode")
                            .noConstructor()
                            .staticConstant<&ScaleMode::NO_SCALING>("NO_SCALING")
                            .staticConstant<&ScaleMode::FULLSCREEN>("FULLSCREEN")
                            .staticConstant<&ScaleMode::STRETCH_TO_FIT>("STRETCH_TO_FIT")
                            .staticConstant<&ScaleMode::SCALE_TO_FIT_LETTERBOX>("SCALE_TO_FIT_LETTERBOX")
                            .staticConstant<&ScaleMode::SCALE_TO_FIT_FILL>("SCALE_TO_FIT_FILL")
                            .staticConstant<&ScaleMode::SCALE_TO_FIT_FULLSCREEN>("SCALE_TO_FIT_FULLSCREEN")
                            .staticMethod<&ScaleMode::fromString>("fromString")
                            .staticMethod<&ScaleMode::toString>("toString")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics
