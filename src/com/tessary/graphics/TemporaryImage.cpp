/*
 * Registers the cache entry's lifetime and image as fields under a script name, so they can be
 * reached by name at run time.
 */
#include "com/tessary/graphics/TemporaryImage.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

namespace {
const bool registered = rt::ClassBuilder<TemporaryImage>("com.tessary.graphics._G.TemporaryImage")
                            .field<&TemporaryImage::lifetime>("lifetime")
                            .field<&TemporaryImage::img>("img")
                            .done();
}

}  // namespace com::tessary::graphics
