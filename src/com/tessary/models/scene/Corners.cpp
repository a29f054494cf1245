/*
 * Gives a corner set a readable text form and registers the class by name, without fields.
 */
#include "com/tessary/models/scene/Corners.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::models::scene {

std::string Corners::toString() const {
    // Same order as the constructor's parameters: bottom-left comes before bottom-right.
    return "TL: " + tl.toString() + ", TR: " + tr.toString() + ", BL: " + bl.toString() + ", BR: " + br.toString();
}

namespace {
const bool registered = rt::ClassBuilder<Corners>("com.tessary.models.scene.Corners").done();
}

}  // namespace com::tessary::models::scene
