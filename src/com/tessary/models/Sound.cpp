#include "com/tessary/models/Sound.h"

#include "framework/media/Sound.h"
#include "runtime/ClassBuilder.h"

namespace com::tessary::models {

Sound::Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string,
             int atlasID)
    : Resource(ID, std::move(name), atlasID), streaming(streaming), looping(looping), panning(panning), volume(volume) {
    if (isAtlasActive()) loadGraphics();
}

namespace {
const bool registered = rt::ClassBuilder<Sound>("com.tessary.models.Sound", "com.tessary.models.Resource")
                            .field<&Sound::streaming>("streaming")
                            .field<&Sound::looping>("looping")
                            .field<&Sound::panning>("panning")
                            .field<&Sound::volume>("volume")
                            .field<&Sound::ext>("ext")
                            .done();
}

}  // namespace com::tessary::models
