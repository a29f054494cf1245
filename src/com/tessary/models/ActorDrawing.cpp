// The drawing transform: the origin point at the drawn position, scaled and
// rotated about it, with the drawn position trailing the real one under
// smooth motion; and the frame refresh the engine asks for.
#include "com/tessary/Config.h"
#include "com/tessary/Engine.h"
#include "com/tessary/graphics/BitmapAnimation.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"
#include "framework/display/Transform.h"

#include <cmath>

namespace com::tessary::models {

namespace {

constexpr double RADIANS = 0.01745329251994278;

// One axis of smooth motion: the drawn value's next place.
double trail(double real, double drawn, double& distance, double multiplier, double minMove, double maxMove) {
    const double d = real - drawn;
    distance = d;
    if (d > minMove) {
        if (multiplier * d > minMove) return d > maxMove ? real : drawn + multiplier * d;
        return drawn + minMove;
    }
    if (d < -minMove) {
        if (multiplier * d < -minMove) return d < -maxMove ? real : drawn + multiplier * d;
        return drawn - minMove;
    }
    return real;
}

}  // namespace

void Actor::updateDrawingMatrix() {
    if (paused) return;
    if (smoothMove) {
        if (!firstMove) {
            drawX = realX;
            drawY = realY;
            firstMove = true;
        }
        drawX = trail(realX, drawX, moveXDistance, moveMultiplier, minMove, maxMove);
        drawY = trail(realY, drawY, moveYDistance, moveMultiplier, minMove, maxMove);
    } else if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) {
        drawX = body->GetPosition().x * Engine::physicsScale;
        drawY = body->GetPosition().y * Engine::physicsScale;
    } else {
        drawX = realX;
        drawY = realY;
    }

    transformPoint->x = (currOrigin->x - cacheWidth * 0.5) * Engine::SCALE;
    transformPoint->y = (currOrigin->y - cacheHeight * 0.5) * Engine::SCALE;

    fw::Matrix& m = *transformMatrix;
    if (realAngle != 0) {
        m.identity();
        m.translate(-transformPoint->x, -transformPoint->y);
        m.scale(realScaleX, realScaleY);
        m.rotate(realAngle * RADIANS);
    } else {
        // Unturned, every step an actor moves: the identity moved by the
        // origin and scaled, as those calls would leave it, sum for sum.
        m.a = 1.0 * realScaleX;
        m.b = 0.0 * realScaleY;
        m.c = 0.0 * realScaleX;
        m.d = 1.0 * realScaleY;
        m.tx = (0.0 + -transformPoint->x) * realScaleX;
        m.ty = (0.0 + -transformPoint->y) * realScaleY;
    }
    if (Config::pixelsnap) {
        m.tx += std::floor(drawX + 0.5) * Engine::SCALE;
        m.ty += std::floor(drawY + 0.5) * Engine::SCALE;
    } else {
        m.tx += drawX * Engine::SCALE;
        m.ty += drawY * Engine::SCALE;
    }

    if (!transformObj) transformObj = get_transform();
    setLocalMatrix(m);
}

bool Actor::animationNeedsUpdate() const { return currAnimation && currAnimation->needsBitmapUpdate(); }

void Actor::showAnimationFrame(bool smoothing) {
    if (!currAnimation) return;
    currAnimation->updateBitmap();
    currAnimation->set_smoothing(smoothing);
}

}  // namespace com::tessary::models
