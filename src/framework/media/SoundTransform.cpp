/*
 * Registers SoundTransform with the runtime at static initialisation, exposing its two-number
 * constructor and its volume and pan fields under the given names.
 */
#include "framework/media/SoundTransform.h"

#include "runtime/ClassBuilder.h"

namespace fw {

static const bool registered = rt::ClassBuilder<SoundTransform>("openfl.media.SoundTransform")
                                   .constructor<double, double>()
                                   .field<&SoundTransform::volume>("volume")
                                   .field<&SoundTransform::pan>("pan")
                                   .done();

}  // namespace fw
