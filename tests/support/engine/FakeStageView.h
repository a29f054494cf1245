#pragma once
// A stage whose events the test raises by hand, with a render context, a
// size, a window full-screen flag and children the test sets and reads.

#include "com/tessary/engine/StageView.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace testsupport {

class FakeStageView final : public com::tessary::engine::StageView {
public:
    void addEventListener(const std::string& type, std::function<void()> handler) override { handlers[type] = std::move(handler); }
    void removeEventListener(const std::string& type) override { handlers.erase(type); }
    // Reports whether a handler was there.
    bool raise(const std::string& type) {
        auto it = handlers.find(type);
        if (it == handlers.end()) return false;
        auto handler = it->second;
        handler();
        return true;
    }
    std::shared_ptr<fw::RenderContext> renderContext() const override { return context; }
    int stageWidth() const override { return width; }
    int stageHeight() const override { return height; }
    bool windowFullScreen() const override { return fullScreen; }
    void markWindowFullScreen() override { fullScreen = true; }
    void addChild(const std::shared_ptr<fw::DisplayObject>& child) override { children.push_back(child); }
    void removeChild(const std::shared_ptr<fw::DisplayObject>& child) override {
        children.erase(std::remove(children.begin(), children.end(), child), children.end());
    }

    std::map<std::string, std::function<void()>> handlers;
    // What the window's renderer would hand out; none by default.
    std::shared_ptr<fw::RenderContext> context;
    int width = 1136, height = 640;
    bool fullScreen = false;
    std::vector<std::shared_ptr<fw::DisplayObject>> children;
};

}  // namespace testsupport
