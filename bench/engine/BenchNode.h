/*
 * Takes the place of real display nodes: positions are stored and read back, while scale stays 1
 * and children are not kept.
 */
#pragma once
// A display node and scene layer that only keeps its position.

#include "com/tessary/engine/SceneLayer.h"

namespace bench {

class BenchNode final : public com::tessary::engine::SceneLayer {
public:
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setX(double v) override { x_ = v; }
    void setY(double v) override { y_ = v; }
    double scaleX() const override { return 1; }
    double scaleY() const override { return 1; }
    void setScaleX(double) override {}
    void setScaleY(double) override {}
    void addChild(com::tessary::engine::SceneNodePtr) override {}
    void removeChild(const com::tessary::engine::SceneNodePtr&) override {}
    // The layer moves against the camera: a camera at 100, 50 puts it at -100, -50. The third
    // argument is ignored.
    void updatePosition(double cx, double cy, double) override {
        x_ = -cx;
        y_ = -cy;
    }

private:
    double x_ = 0, y_ = 0;
};

}  // namespace bench
