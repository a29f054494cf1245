/*
 * Overrides the channel's requests so that sound records share one log and one step clock with the
 * bench's other records.
 */
#pragma once
// An engine sound channel that records what scripts ask of it, then plays
// as the engine's own channel does.

#include "com/tessary/models/SoundChannel.h"
#include "support/bench/BenchWatcher.h"

namespace testsupport {

class RecordingSoundChannel final : public com::tessary::models::SoundChannel {
public:
    // Log and clock are used without a null check, so both must be given.
    RecordingSoundChannel(std::weak_ptr<com::tessary::Engine> engine, int channelNum, std::shared_ptr<BenchLog> log,
                          std::shared_ptr<BenchWatcher> clock);

    std::shared_ptr<fw::SoundChannel> playSound(const std::shared_ptr<com::tessary::models::Sound>& clip) override;
    std::shared_ptr<fw::SoundChannel> loopSound(const std::shared_ptr<com::tessary::models::Sound>& clip) override;
    void stopSound() override;
    void setPause(bool pause) override;
    void setVolume(double volume) override;
    void fadeInSound(double time) override;
    void fadeOutSound(double time) override;
    void fadeSound(double time, double endVolume) override;

private:
    // The defaults suit a bare request such as stop: no clip of its own, no duration and an unset
    // value.
    void add(const std::string& action, const std::shared_ptr<com::tessary::models::Sound>& clip = nullptr, double seconds = 0,
             const rt::Dynamic& value = rt::Dynamic());

    std::shared_ptr<BenchLog> log_;
    // Should be the watcher that counts the engine's steps; with another one, sound times would
    // not line up with the other records.
    std::shared_ptr<BenchWatcher> clock_;
};

}  // namespace testsupport
