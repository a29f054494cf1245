#include "com/tessary/models/scene/Corners.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Std.h"

namespace com::tessary::models::scene {

namespace {
std::string text(const Corners::Point& p) {
    return "(x=" + rt::Std::floatToString(p.x) + ", y=" + rt::Std::floatToString(p.y) + ")";
}
}  // namespace

std::string Corners::toString() const {
    return "TL: " + text(tl) + ", TR: " + text(tr) + ", BL: " + text(bl) + ", BR: " + text(br);
}

namespace {
const bool registered = rt::ClassBuilder<Corners>("com.tessary.models.scene.Corners").done();
}

}  // namespace com::tessary::models::scene
