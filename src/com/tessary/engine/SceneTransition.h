#pragma once
// A scene transition: the leaving or entering effect of a scene switch.

#include "runtime/Object.h"

#include <memory>

namespace fw {
class Graphics;
}

namespace com::tessary::engine {

class SceneTransition : public rt::Object {
public:
    virtual bool isActive() const = 0;
    virtual bool isComplete() const = 0;
    // Seconds.
    virtual double getDuration() const = 0;
    virtual void reset() = 0;
    virtual void deactivate() = 0;
    virtual void start() = 0;
    virtual void cleanup() = 0;
    // Once per frame while it is the active transition; it draws on the
    // engine's transition layer itself, so the drawing pass passes null.
    virtual void draw(const std::shared_ptr<fw::Graphics>& graphics) = 0;
};

}  // namespace com::tessary::engine
