/*
 * Registers the label alignment constants by name with the runtime, without a constructor, because
 * the type only holds values.
 */
#include "com/tessary/graphics/fonts/TextAlign.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics::fonts {

namespace {
// Initialising this constant performs the registration; nothing has to call it.
const bool registered = rt::ClassBuilder<TextAlign>("com.tessary.graphics.fonts.TextAlign")
                            .noConstructor()
                            .staticConstant<&TextAlign::LEFT>("LEFT")
                            .staticConstant<&TextAlign::RIGHT>("RIGHT")
                            .staticConstant<&TextAlign::CENTER>("CENTER")
                            .done();
}

}  // namespace com::tessary::graphics::fonts
