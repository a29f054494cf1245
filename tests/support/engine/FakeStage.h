#pragma once
// A stage whose events the test raises by hand.

#include "com/tessary/engine/Stage.h"

#include <map>
#include <memory>

namespace testsupport {

class FakeStage final : public com::tessary::engine::Stage {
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
    std::map<std::string, std::function<void()>> handlers;
    // What the window's renderer would hand out; none by default.
    std::shared_ptr<fw::RenderContext> context;
};

}  // namespace testsupport
