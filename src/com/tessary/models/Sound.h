#pragma once
// A sound effect (loaded whole while its atlas is active) or a piece of
// music (streamed on each start), played through the framework's sounds.

#include "com/tessary/models/Resource.h"

namespace fw {
class Sound;
class SoundChannel;
}  // namespace fw

namespace com::tessary::models {

class Sound : public Resource {
public:
    Sound() = default;
    // The extension is always "ogg", whatever is passed; loads at once when
    // its atlas is active.
    Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext,
          int atlasID);

    // Effects only: music opens its file on every start.
    void loadGraphics() override;
    // Effects only: stops the channels playing it, then closes the sound.
    void unloadGraphics() override;
    // Stops every engine channel whose current source is this sound's.
    void stopInstances();

    // Start a playback (once, or repeating practically for ever) at
    // `position` ms; null, traced, when there is no sound to play.
    // `channelNum` is not used.
    std::shared_ptr<fw::SoundChannel> play(int channelNum, double position = 0);
    std::shared_ptr<fw::SoundChannel> loop(int channelNum, double position = 0);

    // Repeats after the first pass for a looping start.
    static constexpr int LOOP_COUNT = 100000000;

    bool streaming = false;
    bool looping = false;
    double panning = 0;
    double volume = 0;
    std::string ext = "ogg";
    std::shared_ptr<fw::Sound> src;

private:
    std::string path() const;
    // Opens a fresh stream for music; false when there is nothing to play.
    bool ready();
    std::string uninitialized() const;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace com::tessary::models
