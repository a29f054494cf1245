/*
 * Gives the benchmarks an actor whose update is plain arithmetic on its position, with no body and
 * no animation to keep up.
 */
#pragma once
// An actor that drifts a little every step it is updated, in simple physics.

#include "com/tessary/engine/SceneActor.h"

namespace bench {

class BenchActor final : public com::tessary::engine::SceneActor {
public:
    BenchActor(int id, double x, double y) {
        ID = id;
        physicsMode = 1;
        colX = realX = x;
        colY = realY = y;
        cacheWidth = cacheHeight = 32;
        xSpeed = 0.01;
    }
    bool hasBody() const override { return false; }
    bool isBodyActive() const override { return false; }
    void innerUpdate(double elapsed, bool) override {
        if (paused) return;
        // Only x moves: at 0.01, an elapsed time of 10 shifts it by 0.1.
        realX += xSpeed * elapsed;
        colX = realX;
        // Turns round after leaving 0 to 4000, the width of the BenchContent scene, so x may lie
        // slightly outside for a step.
        if (realX < 0 || realX > 4000) xSpeed = -xSpeed;
        updateMatrix = true;
    }
    void updateDrawingMatrix() override { drawX = realX, drawY = realY; }
    void setLocation(double x, double y) override { realX = x, realY = y; }
    void pause() override { paused = true; }
    void unpause() override { paused = false; }
    bool animationNeedsUpdate() const override { return false; }
    void showAnimationFrame(bool) override {}
};

}  // namespace bench
