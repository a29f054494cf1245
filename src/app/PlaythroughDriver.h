#pragma once
// --play: the program plays a playthrough file. The engine watches it as
// its watcher, which feeds each step its input as the step begins; its
// loop timer counts the application's frames at 10 ms each, so each frame
// is one engine step whatever the machine's speed, as on the script bench.

#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/LoopTimer.h"
#include "com/tessary/io/Playthrough.h"

class PlaythroughDriver final : public com::tessary::engine::EngineWatcher {
public:
    explicit PlaythroughDriver(com::tessary::io::Playthrough playthrough) : playthrough_(std::move(playthrough)) {}
    void stepBegun() override;

private:
    com::tessary::io::Playthrough playthrough_;
    int step_ = 0;
};

class FrameStepTimer final : public com::tessary::engine::LoopTimer {
public:
    // 10 ms per frame run, and a half to make each frame exactly one step.
    double getTimer() override;
};
