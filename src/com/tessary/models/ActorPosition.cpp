// Where an actor is: reading and setting its position in each physics mode,
// and the plain move.
#include "com/tessary/Engine.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace com::tessary::models {

namespace {

constexpr double DEGREES = 57.29577951308402;

float phys(double pixels) { return static_cast<float>(Engine::toPhysicalUnits(pixels)); }
double rounded(double v) { return std::floor(v + 0.5); }

// floor(size * 0.5), remembered for the last size asked on each axis: every
// move asks it, sizes seldom change, and a floor costs a dozen instructions
// where the target lacks a rounding instruction. Keyed by the bits, so that
// -0 and NaN give what the floor gives them.
struct HalfFloor {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(0.0);
    double half = 0;
    double operator()(double size) {
        const auto key = std::bit_cast<std::uint64_t>(size);
        if (key != bits) {
            bits = key;
            half = std::floor(size * 0.5);
        }
        return half;
    }
};
thread_local HalfFloor halfFloorX, halfFloorY;

}  // namespace

int Actor::halfWidth() const { return static_cast<int>(std::floor(cacheWidth / 2)); }
int Actor::halfHeight() const { return static_cast<int>(std::floor(cacheHeight / 2)); }

bool Actor::bodyPlaced() const { return physicsMode == PhysicsMode::NORMAL_PHYSICS && body && !Engine::NO_PHYSICS; }

// A region's and a terrain region's corner is half their size from the
// centre. A terrain region's actor size stays the 1 x 1 it was built with,
// so its size is its region size, not cacheWidth.
double Actor::getX(bool rounding) const {
    double x;
    if (bodyPlaced()) {
        const double px = body->GetPosition().x * Engine::physicsScale;
        x = isRegion || isTerrainRegion ? px - getWidth() / 2 : px - halfWidth() - currOffset->x;
    } else if (isTerrainRegion) {
        x = realX - currOffset->x - getWidth() / 2;
    } else {
        x = realX - halfWidth() - currOffset->x;
    }
    return rounding ? rounded(x) : x;
}

double Actor::getY(bool rounding) const {
    double y;
    if (bodyPlaced()) {
        const double py = body->GetPosition().y * Engine::physicsScale;
        y = isRegion || isTerrainRegion ? py - getHeight() / 2 : py - halfHeight() - currOffset->y;
    } else if (isTerrainRegion) {
        y = realY - currOffset->y - getHeight() / 2;
    } else {
        y = realY - halfHeight() - currOffset->y;
    }
    return rounding ? rounded(y) : y;
}

double Actor::getXCenter() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) return rounded(body->GetWorldCenter().x * Engine::physicsScale - currOffset->x);
    return realX - currOffset->x;
}

double Actor::getYCenter() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) return rounded(body->GetWorldCenter().y * Engine::physicsScale - currOffset->y);
    return realY - currOffset->y;
}

double Actor::getScreenX() const { return isHUD ? getX(true) : getX(true) - Engine::cameraX / Engine::SCALE; }
double Actor::getScreenY() const { return isHUD ? getY(true) : getY(true) - Engine::cameraY / Engine::SCALE; }

void Actor::afterPositionSet() {
    updateMatrix = true;
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

// Moves on the axes given; the other keeps its place.
void Actor::place(const double* x, const double* y, bool resetSpeed, bool noCollision) {
    // Where the origin point goes for the top-left (x, y).
    const double tx = x ? *x + halfWidth() + currOffset->x : realX;
    const double ty = y ? *y + halfHeight() + currOffset->y : realY;
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        if (body) {
            const b2Vec2 now = body->GetPosition();
            const float bx = x ? (isRegion ? phys(*x) : phys(tx)) : now.x;
            const float by = y ? (isRegion ? phys(*y) : phys(ty)) : now.y;
            body->SetTransform(b2Vec2(bx, by), body->GetAngle());
            if (resetSpeed) body->SetLinearVelocity(zero);
        }
    } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
        const rt::Dynamic groups = continuousCollision && !noCollision ? rt::Dynamic(groupsToCollideWith) : rt::Dynamic();
        moveActorBy(tx - realX, ty - realY, groups, false);
    } else {
        resetReal(tx, ty);
    }
    afterPositionSet();
}

void Actor::setXY(double x, double y, bool resetSpeed, bool noCollision) { place(&x, &y, resetSpeed, noCollision); }
void Actor::setX(double x, bool resetSpeed, bool noCollision) { place(&x, nullptr, resetSpeed, noCollision); }
void Actor::setY(double y, bool resetSpeed, bool noCollision) { place(nullptr, &y, resetSpeed, noCollision); }

void Actor::setXThenY(double x, double y) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
        place(&x, &y, false, false);
        return;
    }
    place(&x, nullptr, false, false);
    place(nullptr, &y, false, false);
}

void Actor::setXThenYThenAngle(double x, double y, double angle) {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) {
        const float bx = isRegion ? phys(x) : phys(x + halfWidth() + currOffset->x);
        const float by = isRegion ? phys(y) : phys(y + halfHeight() + currOffset->y);
        body->SetTransform(b2Vec2(bx, by), static_cast<float>(angle));
        afterPositionSet();
        return;
    }
    setXThenY(x, y);
    setAngle(angle, true);
}

void Actor::setXCenter(double x) { setX(x - getWidth() / 2); }
void Actor::setYCenter(double y) { setY(y - getHeight() / 2); }

void Actor::setScreenX(double x) { setX(isHUD ? x : x + Engine::cameraX / Engine::SCALE); }
void Actor::setScreenY(double y) { setY(isHUD ? y : y + Engine::cameraY / Engine::SCALE); }

void Actor::setLocation(double x, double y) {
    realX = x;
    realY = y;
    setXY(x, y, false, true);
}

void Actor::resetReal(double x, double y) {
    placeQuietly(x, y);
    boxChanged();
}

void Actor::placeQuietly(double x, double y) {
    realX = x;
    realY = y;
    colX = realX - halfFloorX(cacheWidth) - currOffset->x;
    colY = realY - halfFloorY(cacheHeight) - currOffset->y;
}

double Actor::getPhysicsWidth() const { return cacheWidth / Engine::physicsScale; }
double Actor::getPhysicsHeight() const { return cacheHeight / Engine::physicsScale; }

double Actor::getAngleInDegrees() const {
    if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) return body->GetAngle() * DEGREES;
    return realAngle;
}

double Actor::originPointX() const { return currOrigin ? currOrigin->x : 0; }
double Actor::originPointY() const { return currOrigin ? currOrigin->y : 0; }
bool Actor::hasOriginOffset() const { return currOffset->x != 0 || currOffset->y != 0; }

}  // namespace com::tessary::models
