#pragma once
// The stage and window events the engine listens to: "enterFrame",
// "deactivate", "activate", "resize", and the window's "restore" and
// "fullscreen"; and what the engine reads of the stage and its window.

#include <functional>
#include <memory>
#include <string>

namespace fw {
class DisplayObject;
class RenderContext;
class Stage;
}

namespace com::tessary::engine {

class StageView {
public:
    virtual ~StageView() = default;
    virtual void addEventListener(const std::string& type, std::function<void()> handler) = 0;
    virtual void removeEventListener(const std::string& type) = 0;
    // The framework stage behind the view; null for a view of another kind.
    virtual std::shared_ptr<fw::Stage> displayStage() const { return nullptr; }
    // The GL context of the window's renderer; null without one.
    virtual std::shared_ptr<fw::RenderContext> renderContext() const { return nullptr; }

    // Pixels; 0 without a stage.
    virtual int stageWidth() const { return 0; }
    virtual int stageHeight() const { return 0; }
    // The window's own full-screen flag; false without a window.
    virtual bool windowFullScreen() const { return false; }
    // Sets that flag without asking for a mode change.
    virtual void markWindowFullScreen() {}
    // A child of the stage itself, above the whole game (the statistics overlay).
    virtual void addChild(const std::shared_ptr<fw::DisplayObject>&) {}
    virtual void removeChild(const std::shared_ptr<fw::DisplayObject>&) {}
};

}  // namespace com::tessary::engine
