/*
 * Draws a full-screen colour with a circle of the live scene on top, and tweens the circle's
 * radius between 0 and the distance to a corner. The constructor picks the two radii from the
 * direction, start puts the shape on the overlay layer and begins the tween, and each draw
 * rebuilds the shape from the current radius.
 */
#include "com/tessary/graphics/transitions/CircleTransition.h"

#include "com/tessary/Engine.h"
#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

#include <cmath>

namespace com::tessary::graphics::transitions {

namespace {
// The centre of the screen, scaled pixels.
double centreX() { return Engine::screenWidthHalf * Engine::SCALE; }
double centreY() { return Engine::screenHeightHalf * Engine::SCALE; }
}  // namespace

CircleTransition::CircleTransition(std::optional<std::string> direction, double duration, std::optional<std::uint32_t> color)
    : Transition(duration), color(color.value_or(0xFF000000)) {
    this->direction = std::move(direction);
    // From the centre to a corner.
    const int r = static_cast<int>(std::ceil(std::hypot(centreX(), centreY())));
    // The test reads the member because the parameter has been moved from. On a screen of 800 by
    // 600 r is hypot(400, 300) = 500. Any other direction leaves both radii at 0.
    if (this->direction == IN) {
        endRadius = r;
    } else if (this->direction == OUT) {
        beginRadius = r;
    }
}

void CircleTransition::start() {
    s = std::make_shared<fw::Shape>();
    circleImg = screenBitmap();
    radius = beginRadius;
    // A radius of 0 shows colour alone, so this matches the first frame of "in". For "out" the
    // shape stays empty, and the scene visible, until the first draw.
    if (direction == IN) colorRect(*s->get_graphics(), color, 0, 0, screenW(), screenH());
    show(s);
    tween(self(), {{"radius", double(endRadius)}});
}

void CircleTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    // The shape is null before start and again after cleanup, as hide clears the field.
    if (!s) return;
    auto& g = *s->get_graphics();
    g.clear();
    colorRect(g, color, 0, 0, screenW(), screenH());
    snapshot(circleImg);
    g.beginBitmapFill(circleImg, nullptr, true, false);
    g.drawCircle(centreX(), centreY(), radius);
    g.endFill();
}

void CircleTransition::cleanup() { hide(s); }

namespace {
using T = CircleTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.CircleTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::optional<std::string>, double, std::optional<std::uint32_t>>()
                            .field<&T::color>("color")
                            .field<&T::radius>("radius")
                            .field<&T::beginRadius>("beginRadius")
                            .field<&T::endRadius>("endRadius")
                            .field<&T::circleImg>("circleImg")
                            .field<&T::s>("s")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
