/*
 * Holds drawing settings in public fields and logs the requests that change them, sharing its log
 * with other fakes so that the order between them shows. The two translate calls switch the target
 * between an actor and the screen. A settings reset leaves that target alone.
 */
#pragma once
// A drawing context that keeps the settings a listener may change and logs
// what the drawing pass asks of it.

#include "com/tessary/engine/DrawingContext.h"
#include "support/engine/EventLog.h"

#include <string>

namespace testsupport {

class RecordingDrawingContext final : public com::tessary::engine::DrawingContext {
public:
    explicit RecordingDrawingContext(EventLogPtr log) : log_(std::move(log)) {}

    void resetGraphicsSettings() override {
        alpha = 1;
        strokeSize = 0;
        fillColor = 0;
        strokeColor = 0;
        add("g.reset");
    }
    void translateToActor(const com::tessary::engine::SceneActorPtr& a) override {
        drawActor = true;
        actor = a;
        // A null actor is logged as 0 but still sets drawActor.
        add("g.toActor " + std::to_string(a ? a->ID : 0));
    }
    void translateToScreen() override {
        drawActor = false;
        actor = nullptr;
        add("g.toScreen");
    }
    void visitStringCache() override { add("g.visitStringCache"); }

    double alpha = 1;
    int strokeSize = 0;
    int fillColor = 0;
    int strokeColor = 0;
    bool drawActor = false;
    com::tessary::engine::SceneActorPtr actor;

private:
    void add(std::string entry) {
        // Without a log the entries are dropped, while the fields still change.
        if (log_) log_->add(std::move(entry));
    }
    EventLogPtr log_;
};

}  // namespace testsupport
