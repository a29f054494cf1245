#pragma once
// A sound effect (loaded whole while its atlas is active) or a piece of
// music (streamed on each start), played through the framework's sounds.

#include "com/tessary/models/Resource.h"

namespace fw {
class Sound;
}

namespace com::tessary::models {

class Sound : public Resource {
public:
    Sound() = default;
    // The extension is always "ogg", whatever is passed; loads at once when
    // its atlas is active.
    Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext,
          int atlasID);

    bool streaming = false;
    bool looping = false;
    double panning = 0;
    double volume = 0;
    std::string ext = "ogg";
    std::shared_ptr<fw::Sound> src;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace com::tessary::models
