// The mouse over an actor: the hit test against its collision box as it is
// drawn (scrolled with its layer or anchored to the screen, scaled, turned
// about its origin), the per-step state its mouse listeners receive, and
// the queries scripts ask.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/InputState.h"
#include "com/tessary/engine/SceneLayer.h"
#include "com/tessary/models/Actor.h"
#include "com/tessary/models/PhysicsMode.h"

#include <cmath>

namespace com::tessary::models {

namespace {

constexpr double RADIANS = 0.01745329251994278;

// Mouse states the listeners receive.
constexpr int AWAY = 0, ARRIVED = 1, OVER = 2, PRESSED = 3, HELD = 4, RELEASED = 5, LEFT = -1;

// The pointer is borrowed from the engine's services and is null once the engine has gone; callers
// use it at once and do not store it.
engine::InputState* inputOf(const std::weak_ptr<Engine>& engine) {
    auto owner = engine.lock();
    return owner ? owner->services().input.get() : nullptr;
}

}  // namespace

// Advances the state by one step from the previous state and the hit test. Entering, clicking and
// leaving runs 0, 1, 3, 4, 5, -1, 0. The first step over the actor gives ARRIVED whatever the
// buttons do, and LEFT lasts one step unless the mouse returns, which gives ARRIVED again.
void Actor::updateMouseState() {
    const bool over = isMouseOver();
    engine::InputState* input = inputOf(engine);
    const int s = mouseState;
    if (s <= AWAY && over) {
        mouseState = ARRIVED;
    } else if (s >= ARRIVED && over) {
        mouseState = OVER;
        if (input) {
            if (input->mousePressed()) {
                mouseState = PRESSED;
            } else if (input->mouseDown()) {
                mouseState = HELD;
            }
            // Checked last, so a press and release within one step count as RELEASED.
            if (input->mouseReleased()) mouseState = RELEASED;
        }
    } else if (s > AWAY) {
        mouseState = LEFT;
    } else if (s == LEFT) {
        mouseState = AWAY;
    }
}

bool Actor::isMouseOver() {
    auto owner = engine.lock();
    engine::InputState* input = owner ? owner->services().input.get() : nullptr;
    if (!input) return false;

    double mx, my;
    if (isHUD) {
        const double hx = owner->hudLayer ? owner->hudLayer->x() : 0;
        const double hy = owner->hudLayer ? owner->hudLayer->y() : 0;
        mx = (input->mouseX() - hx) / Engine::SCALE;
        my = (input->mouseY() - hy) / Engine::SCALE;
    } else {
        // An actor on no layer scrolls with the camera.
        auto on = layer.lock();
        const double fx = on ? on->getScrollFactorX() : 1;
        const double fy = on ? on->getScrollFactorY() : 1;
        // The camera counts only as far as the layer scrolls: factor 0.5, cameraX 200, mouseX 100
        // and SCALE 2 give (100 + 100) / 2 = 100.
        mx = (fx * Engine::cameraX + input->mouseX()) / Engine::SCALE;
        my = (fy * Engine::cameraY + input->mouseY()) / Engine::SCALE;
    }

    // A mirrored actor has a negative scale but still covers a box of positive size.
    const double sx = std::abs(get_scaleX());
    const double sy = std::abs(get_scaleY());
    // The margin added on each side so that the box scales about its centre: width 40 at scale 1.5
    // gives 20 * 0.5 = 10, so 60 in all. Below scale 1 it is negative and shrinks the box.
    const double ex = std::floor(cacheWidth * 0.5) * (sx - 1);
    const double ey = std::floor(cacheHeight * 0.5) * (sy - 1);

    // With an off-centre origin, colX and colY are worked out again before they are read below, so
    // this query can change the actor's state.
    if (physicsMode != PhysicsMode::NORMAL_PHYSICS && currOrigin &&
        (currOrigin->x != cacheWidth * 0.5 || currOrigin->y != cacheHeight * 0.5))
        resetReal(realX, realY);

    const double left = colX - ex;
    const double top = colY - ey;
    const double right = left + cacheWidth + 2 * ex;
    const double bottom = top + cacheHeight + 2 * ey;

    double px = mx, py = my;
    // Turns the mouse point back about the origin instead of turning the box, so the test below
    // stays a plain rectangle check. At 90 degrees, a point 10 below the origin is tested as 10 to
    // its right.
    if (const double r = get_rotation(); r != 0) {
        const double ox = left + (currOrigin ? currOrigin->x : 0) * sx;
        const double oy = top + (currOrigin ? currOrigin->y : 0) * sy;
        const double dx = mx - ox;
        const double dy = my - oy;
        const double a = r * RADIANS;
        px = ox + std::cos(a) * dx + std::sin(a) * dy;
        py = oy - std::sin(a) * dx + std::cos(a) * dy;
    }

    if (isHUD && !owner->isHUDZoomable) {
        // When the HUD does not zoom, the box edges are divided by the zoom: 100 to 140 at zoom 2
        // is tested as 50 to 70.
        const double z = owner->zoomMultiplier;
        return px >= left / z && py >= top / z && px < right / z && py < bottom / z;
    }
    // Right and bottom edges are excluded, so two boxes that touch never both contain the same
    // point.
    return px >= left && py >= top && px < right && py < bottom;
}

bool Actor::isMouseDown() {
    engine::InputState* input = inputOf(engine);
    return isMouseOver() && input && input->mouseDown();
}

bool Actor::isMouseHover() {
    engine::InputState* input = inputOf(engine);
    return isMouseOver() && input && input->mouseUp();
}

// Reads the button directly rather than mouseState, so a press in the very step the mouse arrives
// counts here, though updateMouseState reports ARRIVED for it.
bool Actor::isMousePressed() {
    engine::InputState* input = inputOf(engine);
    return isMouseOver() && input && input->mousePressed();
}

// Only the mouse's place at release matters; the press may have begun elsewhere.
bool Actor::isMouseReleased() {
    engine::InputState* input = inputOf(engine);
    return isMouseOver() && input && input->mouseReleased();
}

}  // namespace com::tessary::models
