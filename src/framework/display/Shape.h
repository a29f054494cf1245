#pragma once
// A display object that only shows vector drawing.

#include "framework/display/DisplayObject.h"
#include "framework/display/Graphics.h"

namespace fw {

class Shape : public DisplayObject {
public:
    Shape();
    ~Shape() override;
    std::shared_ptr<Graphics> get_graphics() const { return graphics_; }
    void localBounds(Bounds& out, bool withStrokes) override;

private:
    std::shared_ptr<Graphics> graphics_;
};

}  // namespace fw
