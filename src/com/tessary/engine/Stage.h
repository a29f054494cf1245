#pragma once
// The stage and window events the engine listens to: "enterFrame",
// "deactivate", "activate", "resize", and the window's "restore" and
// "fullscreen".

#include <functional>
#include <memory>
#include <string>

namespace fw {
class RenderContext;
}

namespace com::tessary::engine {

class Stage {
public:
    virtual ~Stage() = default;
    virtual void addEventListener(const std::string& type, std::function<void()> handler) = 0;
    virtual void removeEventListener(const std::string& type) = 0;
    // The GL context of the window's renderer; null without one.
    virtual std::shared_ptr<fw::RenderContext> renderContext() const { return nullptr; }
};

}  // namespace com::tessary::engine
