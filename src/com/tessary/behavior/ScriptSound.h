#pragma once
// The scripts' sound functions over the engine's 32 channels: play and loop
// on the first free channel or on a given one, stop, pause and resume, set
// and fade volumes, and read lengths and positions. Volumes given to the
// setters are fractions (0 to 1), fade targets percent (0 to 100), fade
// times seconds, lengths and positions milliseconds. Script's statics of
// the same names forward here.

#include <memory>
#include <string>

namespace rt {
template <class C>
class ClassBuilder;
}

namespace com::tessary::models {
class Sound;
}

namespace com::tessary::behavior {

class Script;

class ScriptSound {
public:
    ScriptSound() = delete;

    // Adds these functions to Script's statics by name.
    static void declareStatics(rt::ClassBuilder<Script>& table);

    // On the lowest free channel; a paused channel is busy. Null: nothing.
    static void playSound(const std::shared_ptr<models::Sound>& clip);
    static void loopSound(const std::shared_ptr<models::Sound>& clip);

    // A number outside the channels is traced and ignored.
    static void playSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void loopSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void stopSoundOnChannel(int channelNum);
    static void stopAllSounds();
    static void pauseSoundOnChannel(int channelNum);
    static void resumeSoundOnChannel(int channelNum);
    static void setVolumeForChannel(double volume, int channelNum);
    // Sets the master volume, then re-applies every channel's own volume.
    static void setVolumeForAllSounds(double volume);
    static void fadeInSoundOnChannel(int channelNum, double time);
    static void fadeOutSoundOnChannel(int channelNum, double time);
    static void fadeSoundOnChannel(int channelNum, double time, double volume);
    static void fadeInForAllSounds(double time);
    static void fadeOutForAllSounds(double time);
    static void fadeForAllSounds(double time, double volume);

    // Null for an ID or name that is no sound resource.
    static std::shared_ptr<models::Sound> getSound(int soundID);
    static std::shared_ptr<models::Sound> getSoundByName(const std::string& soundName);
    // 0 for null and for a sound that is not loaded.
    static double getSoundLength(const std::shared_ptr<models::Sound>& clip);
    // 0 for a number outside the channels and for a channel without one.
    static double getSoundLengthForChannel(int channelNum);
    static double getPositionForChannel(int channelNum);

    // Kept for scripts; they change nothing.
    static void mute() {}
    static void unmute() {}
};

}  // namespace com::tessary::behavior
