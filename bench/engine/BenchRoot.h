/*
 * Tells the engine how large the game's screen is without there being one. The logical size is the
 * only state, fixed at construction; position stays 0, scale stays 1, and setters, children, mouse
 * and scroll settings are ignored, so a value set here cannot be read back.
 */
#pragma once
// A root sprite of 1136 x 640 game pixels, or of a given size.

#include "com/tessary/engine/RootSprite.h"

namespace bench {

class BenchRoot final : public com::tessary::engine::RootSprite {
public:
    BenchRoot() = default;
    BenchRoot(double width, double height) : width_(width), height_(height) {}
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
    double logicalWidth() const override { return width_; }
    double logicalHeight() const override { return height_; }
    void setMouseEnabled(bool, bool) override {}
    void setScrollRect(double, double, double, double) override {}

private:
    double width_ = 1136;
    double height_ = 640;
};

}  // namespace bench
