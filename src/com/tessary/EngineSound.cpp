// The end of a sound on one of the engine's channels.
#include "com/tessary/Engine.h"
#include "com/tessary/models/Sound.h"
#include "com/tessary/models/SoundChannel.h"
#include "runtime/Array.h"
#include "runtime/Map.h"

namespace com::tessary {

void Engine::soundFinished(int channelNum) {
    if (channelNum < 0 || channelNum >= static_cast<int>(channels.size())) return;
    auto channel = std::dynamic_pointer_cast<models::SoundChannel>(channels[static_cast<std::size_t>(channelNum)]);
    if (!channel) return;
    // The channel is free before any listener runs, so a listener may start
    // the next sound on it.
    rt::ArrayPtr soundList;
    if (soundListeners && channel->currentClip) soundList = soundListeners->get(rt::Dynamic(channel->currentClip)).asArray();
    channel->currentSound = nullptr;
    if (soundList) invokeListeners(soundList);
    if (!channelListeners) return;
    if (auto list = channelListeners->get(channelNum).asArray()) invokeListeners(list);
}

}  // namespace com::tessary
