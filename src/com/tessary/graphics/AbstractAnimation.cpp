/*
 * Registers the animation interface without a constructor, so that classes such as BitmapAnimation
 * can name it as implemented.
 */
#include "com/tessary/graphics/AbstractAnimation.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

namespace {
const bool registered = rt::ClassBuilder<AbstractAnimation>("com.tessary.graphics.AbstractAnimation").noConstructor().done();
}

}  // namespace com::tessary::graphics
