/*
 * Keeps two mute settings as game attributes and turns them into channel volumes. Each toggle
 * stores the flipped setting and sets the volume in the same call, while `apply` only reads, so it
 * can be repeated without changing a setting.
 */
#include "scripts/menus/Muting.h"

#include "com/tessary/behavior/ScriptSaving.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/behavior/ScriptValues.h"

namespace scripts::menus {

using com::tessary::behavior::ScriptSaving;
using com::tessary::behavior::ScriptSound;

namespace {

void setSoundChannels(double volume) {
    for (int channel = 1; channel <= 3; ++channel) ScriptSound::setVolumeForChannel(volume, channel);
}

}  // namespace

bool Muting::flag(const char* attribute) {
    return com::tessary::behavior::ScriptValues::asBoolean(ScriptSaving::getGameAttribute(attribute));
}

double Muting::number(const char* attribute) {
    const rt::Dynamic value = ScriptSaving::getGameAttribute(attribute);
    return value.isNull() ? 0.0 : value.toFloat();
}

void Muting::toggleMusic() {
    // The new state is worked out once and used for both the attribute and the volume. From false,
    // true is stored and channel 0 goes to 0; the next call stores false and brings back 0.85.
    const bool muted = !flag("Mute Music");
    ScriptSaving::setGameAttribute("Mute Music", rt::Dynamic(muted));
    ScriptSound::setVolumeForChannel(muted ? 0.0 : MUSIC_VOLUME, 0);
}

void Muting::toggleSounds() {
    const bool muted = !flag("Mute Sounds");
    ScriptSaving::setGameAttribute("Mute Sounds", rt::Dynamic(muted));
    setSoundChannels(muted ? 0.0 : SOUND_VOLUME);
}

void Muting::apply() {
    ScriptSound::setVolumeForChannel(flag("Mute Music") ? 0.0 : MUSIC_VOLUME, 0);
    setSoundChannels(flag("Mute Sounds") ? 0.0 : SOUND_VOLUME);
}

}  // namespace scripts::menus
