#pragma once
// A container with its own vector drawing, drawn under its children.

#include "framework/display/DisplayObjectContainer.h"
#include "framework/display/Graphics.h"

namespace fw {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
    std::shared_ptr<Graphics> get_graphics() const { return graphics_; }
    bool get_buttonMode() const { return buttonMode_; }
    bool set_buttonMode(bool v) { return buttonMode_ = v; }
    void localBounds(Bounds& out, bool withStrokes) override;

private:
    std::shared_ptr<Graphics> graphics_;
    bool buttonMode_ = false;
};

}  // namespace fw
