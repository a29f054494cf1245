/*
 * Draws a full-screen colour with a centred rectangle of the live scene on top, and tweens the
 * rectangle's size between nothing and the whole screen. The constructor fixes both end sizes from
 * the direction, start shows the shape and begins the tween, and each draw repaints colour and
 * window from the current size.
 */
#include "com/tessary/graphics/transitions/RectangleTransition.h"

#include "framework/display/BitmapData.h"
#include "framework/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/Trace.h"

namespace com::tessary::graphics::transitions {

RectangleTransition::RectangleTransition(std::optional<std::string> direction, double duration, std::uint32_t color)
    : Transition(duration), color(color) {
    this->direction = std::move(direction);
    const int w = static_cast<int>(screenW()), h = static_cast<int>(screenH());
    // Only the non-zero end is set, as the fields default to 0. The member is tested because the
    // parameter has been moved from.
    if (this->direction == IN) {
        endWidth = w;
        endHeight = h;
    } else if (this->direction == OUT) {
        beginWidth = w;
        beginHeight = h;
    } else {
        RT_TRACE("com.tessary.graphics.transitions.RectangleTransition",
                 "Invalid transition direction: " + this->direction.value_or("null"));
        // Overrides the value the base class derived from the duration. The sizes all stay 0, and
        // start does not check this flag itself.
        complete = true;
    }
}

void RectangleTransition::start() {
    width = beginWidth;
    height = beginHeight;
    rectangleImg = screenBitmap();
    rect = std::make_shared<fw::Shape>();
    graphics = rect->get_graphics();
    // Covered before the first draw.
    if (direction == IN) colorRect(*graphics, color, 0, 0, screenW(), screenH());
    show(rect);
    // Both sides run in one tween, so the window keeps the screen's proportions up to whole pixels
    // and stop is called once.
    tween(self(), {{"width", double(endWidth)}, {"height", double(endHeight)}});
}

void RectangleTransition::draw(const std::shared_ptr<fw::Graphics>&) {
    if (!graphics) return;
    const double w = screenW(), h = screenH();
    graphics->clear();
    // The colour has to come first, since the window is painted over it.
    colorRect(*graphics, color, 0, 0, w, h);
    snapshot(rectangleImg);
    // Half of what the window leaves free goes on each side: a window of 400 by 300 on a screen of
    // 800 by 600 is placed at (200, 150).
    bitmapRect(*graphics, rectangleImg, (w - width) * 0.5, (h - height) * 0.5, width, height);
}

void RectangleTransition::cleanup() { hide(rect); }

namespace {
using T = RectangleTransition;
const bool registered = rt::ClassBuilder<T>("com.tessary.graphics.transitions.RectangleTransition", "com.tessary.graphics.transitions.Transition")
                            .constructor<std::optional<std::string>, double, std::uint32_t>()
                            .field<&T::rectangleImg>("rectangleImg")
                            .field<&T::graphics>("graphics")
                            .field<&T::color>("color")
                            .field<&T::width>("width")
                            .field<&T::height>("height")
                            .field<&T::beginWidth>("beginWidth")
                            .field<&T::endWidth>("endWidth")
                            .field<&T::beginHeight>("beginHeight")
                            .field<&T::endHeight>("endHeight")
                            .field<&T::rect>("rect")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::transitions
