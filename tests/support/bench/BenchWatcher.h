#pragma once
// The bench's watcher of the engine: counts the steps (the records' time)
// and turns what the engine reports into records of the bench's log.

#include "com/tessary/engine/EngineWatcher.h"
#include "support/bench/BenchLog.h"

#include <functional>
#include <memory>

namespace testsupport {

class BenchWatcher final : public com::tessary::engine::EngineWatcher {
public:
    explicit BenchWatcher(std::shared_ptr<BenchLog> log) : log_(std::move(log)) {}

    // Milliseconds of the steps begun so far.
    int time() const { return steps_ * 10; }
    int steps() const { return steps_; }
    // Called with the step's number (0 the first) as each step begins.
    std::function<void(int)> onStep;
    // A record of `kind` stamped with the time, for the other recorders.
    BenchRecord record(const std::string& kind, const std::string& action = {}) const;

    void stepBegun() override;
    void gameAttributeSet(const std::string& name, const rt::Dynamic& value) override;
    void sceneSwitchStarted(int sceneID, const std::shared_ptr<com::tessary::engine::SceneTransition>& leave,
                            const std::shared_ptr<com::tessary::engine::SceneTransition>& enter) override;
    void actorLife(ActorLife life, const std::shared_ptr<com::tessary::engine::SceneActor>& actor) override;
    void actorForNextScene(int typeID, double x, double y, int layerID) override;
    void messageSent(const com::tessary::engine::SceneActor* actor, const std::string& behavior, const std::string& message,
                     const rt::ArrayPtr& args) override;
    void cameraMoved(double x, double y) override;
    void screenShaken(double intensity, double seconds) override;
    void fullScreenSet(bool on) override;
    void slotFlushed(const std::string& name, const rt::RecordPtr& data, bool ok) override;

private:
    std::shared_ptr<BenchLog> log_;
    int steps_ = 0;
};

}  // namespace testsupport
