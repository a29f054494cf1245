#pragma once
// A request to quit the game, recorded instead of ending the process.

#include "com/tessary/engine/GameExit.h"
#include "support/bench/BenchWatcher.h"

namespace testsupport {

class RecordingGameExit final : public com::tessary::engine::GameExit {
public:
    RecordingGameExit(std::shared_ptr<BenchLog> log, std::shared_ptr<BenchWatcher> clock) : log_(std::move(log)), clock_(std::move(clock)) {}
    void exitGame() override { log_->add(clock_->record("exit")); }

private:
    std::shared_ptr<BenchLog> log_;
    std::shared_ptr<BenchWatcher> clock_;
};

}  // namespace testsupport
