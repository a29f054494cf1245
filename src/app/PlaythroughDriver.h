#pragma once
// --play: the program plays a playthrough file, or a leg of the road (a
// file with "segments", see io/Road). The engine watches it as its
// watcher, which feeds each step its input as the step begins; its loop
// timer counts the application's frames at 10 ms each, so each frame is
// one engine step whatever the machine's speed, as on the script bench.
// A road leg ends the run when it is over, as a player quitting the game.

#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/LoopTimer.h"
#include "com/tessary/io/Playthrough.h"
#include "com/tessary/io/RoadRun.h"

#include <memory>
#include <optional>
#include <string>

class PlaythroughDriver final : public com::tessary::engine::EngineWatcher {
public:
    explicit PlaythroughDriver(com::tessary::io::Playthrough playthrough) : playthrough_(std::move(playthrough)) {}
    explicit PlaythroughDriver(com::tessary::io::Road road) : road_(std::make_unique<com::tessary::io::RoadRun>(std::move(road))) {}
    // Either kind, by what the file holds; a bad file raises a text error
    // naming it.
    static std::shared_ptr<PlaythroughDriver> read(const std::string& path);
    void stepBegun() override;

private:
    std::optional<com::tessary::io::Playthrough> playthrough_;
    std::unique_ptr<com::tessary::io::RoadRun> road_;
    bool exitAsked_ = false;
    int step_ = 0;
};

class FrameStepTimer final : public com::tessary::engine::LoopTimer {
public:
    // 10 ms per frame run, and a half to make each frame exactly one step.
    double getTimer() override;
};
