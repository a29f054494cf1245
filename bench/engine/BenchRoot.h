#pragma once
// A root sprite of 1136 x 640 game pixels.

#include "com/tessary/engine/RootSprite.h"

namespace bench {

class BenchRoot final : public com::tessary::engine::RootSprite {
public:
    double x() const override { return 0; }
    double y() const override { return 0; }
    void setX(double) override {}
    void setY(double) override {}
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    void setScaleX(double) override {}
    void setScaleY(double) override {}
    void addChild(com::tessary::engine::SceneNodePtr) override {}
    void removeChild(const com::tessary::engine::SceneNodePtr&) override {}
    double logicalWidth() const override { return 1136; }
    double logicalHeight() const override { return 640; }
    void setMouseEnabled(bool, bool) override {}
    void setScrollRect(double, double, double, double) override {}
};

}  // namespace bench
