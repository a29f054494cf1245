#pragma once
// The engine's stage events on the framework stage and its window:
// "enterFrame", "activate", "deactivate" and "resize" come from the stage,
// "restore" and "fullscreen" from the window. One handler per type; adding
// again replaces it.

#include "com/tessary/engine/StageView.h"

#include <map>
#include <memory>

namespace fw {
class Stage;
class Window;
}  // namespace fw

namespace rt {
class Function;
}

namespace com::tessary::engine {

class FrameworkStageView final : public StageView {
public:
    // The window may be null (then "restore" and "fullscreen" never come).
    FrameworkStageView(std::shared_ptr<fw::Stage> stage, std::shared_ptr<fw::Window> window);
    ~FrameworkStageView() override;

    void addEventListener(const std::string& type, std::function<void()> handler) override;
    void removeEventListener(const std::string& type) override;
    std::shared_ptr<fw::RenderContext> renderContext() const override;
    int stageWidth() const override;
    int stageHeight() const override;
    bool windowFullScreen() const override;
    void markWindowFullScreen() override;
    void addChild(const std::shared_ptr<fw::DisplayObject>& child) override;
    void removeChild(const std::shared_ptr<fw::DisplayObject>& child) override;

    std::shared_ptr<fw::Stage> displayStage() const override { return stage_; }

private:
    std::shared_ptr<fw::Stage> stage_;
    std::weak_ptr<fw::Window> window_;
    std::map<std::string, std::shared_ptr<rt::Function>> handlers_;
};

}  // namespace com::tessary::engine
