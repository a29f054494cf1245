#include "scripts/generated/sample/Music.h"

#include "com/tessary/Engine.h"
#include "com/tessary/behavior/ScriptSound.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"

// The sample's music, a scene behaviour: loops its sound on its channel
// unless that channel already plays it, so a reload or a switch between
// scenes of the same music does not restart it.

namespace scripts::sample {

void Music::init() {
    auto sound = _Music.as<com::tessary::models::Sound>();
    auto e = liveEngine();
    const int channelNum = static_cast<int>(_Channel);
    if (!sound || !e || channelNum < 0 || static_cast<std::size_t>(channelNum) >= e->channels.size()) return;
    auto channel = std::dynamic_pointer_cast<com::tessary::models::SoundChannel>(e->channels[static_cast<std::size_t>(channelNum)]);
    if (channel && channel->currentSound && channel->currentClip == sound) return;
    com::tessary::behavior::ScriptSound::loopSoundOnChannel(sound, channelNum);
}

}  // namespace scripts::sample
